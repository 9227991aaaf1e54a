# Release inputs: the vendor's application and page and the product version
# that a package is built from. The defaults build the stand-in release.

set(QM_PRODUCT_VERSION "3.00.005.02" CACHE STRING
    "Product version, written into the package's and the setup program's QM_VERSION")
set(QM_APP_EXE "" CACHE FILEPATH "The vendor's application, packaged as QuillMapper.exe (empty: the stand-in)")
set(QM_APP_PAGE "" CACHE FILEPATH "The page packaged as qmap_default.htm (empty: the stand-in's page)")

# One to four dot-separated numbers, as the launcher's version comparison
# reads them; nine digits at most per field, so that no field saturates.
string(REPLACE "." ";" fields "${QM_PRODUCT_VERSION}.")
list(POP_BACK fields)
list(LENGTH fields count)
set(valid_version TRUE)
if(NOT QM_PRODUCT_VERSION MATCHES "^[0-9.]+$" OR count GREATER 4)
  set(valid_version FALSE)
endif()
foreach(field IN LISTS fields)
  string(LENGTH "${field}" length)
  if(NOT field MATCHES "^[0-9]+$" OR length GREATER 9)
    set(valid_version FALSE)
  endif()
endforeach()
if(NOT valid_version)
  message(FATAL_ERROR "QM_PRODUCT_VERSION \"${QM_PRODUCT_VERSION}\" is not a version: one to four dot-separated "
                      "numbers of at most nine digits, such as 3.00.005.02")
endif()

# qm_release_file(VARIABLE description): checks that a given release input
# names a readable file.
function(qm_release_file variable description)
  if(NOT EXISTS "${${variable}}" OR IS_DIRECTORY "${${variable}}")
    message(FATAL_ERROR "${variable} \"${${variable}}\" is not a file: ${description}")
  endif()
endfunction()

if(QM_APP_EXE)
  qm_release_file(QM_APP_EXE "the vendor's application, packaged as QuillMapper.exe")
  file(READ "${QM_APP_EXE}" signature LIMIT 2 HEX)
  if(NOT signature STREQUAL "4d5a")
    message(FATAL_ERROR "QM_APP_EXE \"${QM_APP_EXE}\" is not a Windows program (no MZ header)")
  endif()
endif()
if(QM_APP_PAGE)
  qm_release_file(QM_APP_PAGE "the page packaged as qmap_default.htm")
endif()
