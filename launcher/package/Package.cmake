# How a package is made: the product cabinet (qm-makecab, LZX with a 2 MB
# window unless QM_CABINET_COMPRESSION says otherwise, a fixed time stamp so
# that it is byte-identical from build to build), the packed copy of the cabinet
# library (Wine's own cabinet.dll, stripped, zlib level 9), and the launcher
# program that carries both in its resources. Tests make variants of the
# package with the same functions.

set(QM_WINE_CABINET_DLL /usr/lib/i386-linux-gnu/wine/i386-windows/cabinet.dll
    CACHE FILEPATH "Wine's i386 cabinet.dll (package wine32, LGPL 2.1+), packed into the package")
find_package(Python3 COMPONENTS Interpreter REQUIRED)
# The compression of the product cabinet: lzx (a 2^21-byte window), lzx:N for
# a window of 2^N bytes (15 to 21), mszip or none.
set(QM_CABINET_COMPRESSION "lzx:21" CACHE STRING "Compression of the product cabinet: lzx[:15..21], mszip or none")
if(NOT QM_CABINET_COMPRESSION MATCHES "^(lzx(:(1[5-9]|2[01]))?|mszip|none)$")
  message(FATAL_ERROR "QM_CABINET_COMPRESSION \"${QM_CABINET_COMPRESSION}\" is not lzx, lzx:15 to lzx:21, "
                      "mszip or none")
endif()

# The functions below are also called from the tests' folders: what they
# need lives in the cache.
get_filename_component(launcher_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(QM_LAUNCHER_DIR ${launcher_dir} CACHE INTERNAL "")
set(QM_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/package CACHE INTERNAL "")
file(MAKE_DIRECTORY ${QM_PACKAGE_DIR})
# The one time stamp of the package's inputs, 2004-06-01 12:00:00 UTC: every
# file in a cabinet carries it (as the stored local time, whatever the
# machine's time zone), and strip writes it into the PE header of Cabinet.dll
# instead of the current time.
set(QM_PACKAGE_EPOCH 1086091200 CACHE INTERNAL "")
set(QM_PACKAGE_TIME 2004-06-01T12:00:00 CACHE INTERNAL "")

file(WRITE ${QM_PACKAGE_DIR}/version.txt "${QM_PRODUCT_VERSION}")
file(WRITE ${QM_PACKAGE_DIR}/nt.txt "No")

set(QM_PACKED_LIBRARY ${QM_PACKAGE_DIR}/Cab.zqm CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${QM_PACKED_LIBRARY}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QM_PACKAGE_EPOCH}
          ${CMAKE_STRIP} -o ${QM_PACKAGE_DIR}/Cabinet.dll ${QM_WINE_CABINET_DLL}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_file.py Cabinet.dll ${QM_PACKAGE_DIR}/Cabinet.dll
          ${QM_PACKED_LIBRARY}
  DEPENDS ${QM_WINE_CABINET_DLL} ${CMAKE_CURRENT_LIST_DIR}/pack_file.py
  COMMENT "Packing Cabinet.dll")
add_custom_target(qm_packed_library DEPENDS ${QM_PACKED_LIBRARY})

# qm_package_cabinet(OUTPUT cab SETUP file APPLICATION file PAGE file
#                    DEPENDS targets...): a cabinet with the three files at top
# level as "qmap_default.htm", "QuillMapper.exe" and "Setup.exe", in that
# order, each with attribute 0x20 and the package's time stamp, compressed as
# QM_CABINET_COMPRESSION says.
function(qm_package_cabinet)
  cmake_parse_arguments(ARG "" "OUTPUT;SETUP;APPLICATION;PAGE" "DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${QM_MAKECAB} --compression ${QM_CABINET_COMPRESSION} --time ${QM_PACKAGE_TIME} ${ARG_OUTPUT}
            ${ARG_PAGE}=qmap_default.htm ${ARG_APPLICATION}=QuillMapper.exe ${ARG_SETUP}=Setup.exe
    DEPENDS ${ARG_PAGE} ${ARG_DEPENDS} ${QM_MAKECAB} qm_makecab
    COMMENT "Making the cabinet ${ARG_OUTPUT} (${QM_CABINET_COMPRESSION})")
endfunction()

# qm_launcher_package(NAME target CABINET cab [FIXTURE [ALLOCATOR source]]):
# the launcher program carrying cab and the packed cabinet library; in dist/,
# or in fixtures/ for a test variant, which may replace the program's
# allocation operators (common/LeanNew.cpp) with those of source.
function(qm_launcher_package)
  cmake_parse_arguments(ARG "FIXTURE" "NAME;CABINET;ALLOCATOR" "" ${ARGN})
  if(NOT ARG_ALLOCATOR)
    set(ARG_ALLOCATOR ${PROJECT_SOURCE_DIR}/common/LeanNew.cpp)
  endif()
  set(QM_PACKAGE_CABINET ${ARG_CABINET})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.rc)
  configure_file(${QM_LAUNCHER_DIR}/res/QMv30.rc.in ${script} @ONLY)
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS
                              "${ARG_CABINET};${QM_PACKED_LIBRARY};${QM_LAUNCHER_DIR}/res/QMv30.manifest")
  set(sources ${QM_LAUNCHER_DIR}/Main.cpp ${script} ${ARG_CABINET})
  if(ARG_FIXTURE)
    # Built like the shipped program, so that tests see its behaviour.
    qm_fixture(${ARG_NAME} ${sources} ${ARG_ALLOCATOR})
    target_compile_options(${ARG_NAME} PRIVATE ${QM_PROGRAM_COMPILE_OPTIONS})
    target_link_options(${ARG_NAME} PRIVATE ${QM_PROGRAM_LINK_OPTIONS})
  else()
    qm_program(${ARG_NAME} ${sources})
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE launcher_parts)
  add_dependencies(${ARG_NAME} qm_packed_library)
endfunction()
