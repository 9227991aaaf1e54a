# The vendor's update key in the setup program: QM_UPDATE_KEY names the RSA
# public key (PEM) that update cabinets must be signed with; the build turns
# it into the "UPDATEKEY" resource. Without it Setup.exe carries no key and
# installs updates without a signature, as earlier builds do.

set(QM_UPDATE_KEY "" CACHE FILEPATH
    "The vendor's RSA public key (PEM) that update cabinets must be signed with; empty: no signature check")

# qm_update_key_script(OUTPUT rc [PEM pem]): writes the resource script rc,
# included by Setup.rc, carrying pem as the "UPDATEKEY" resource, or no key
# when pem is empty. A changed key file makes the build configure again.
function(qm_update_key_script)
  cmake_parse_arguments(ARG "" "OUTPUT;PEM" "" ${ARGN})
  set(script ${PROJECT_SOURCE_DIR}/cmake/UpdateKeyBlob.cmake)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPEM=${ARG_PEM} -DOUTPUT=${ARG_OUTPUT} -P ${script}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${output}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${ARG_PEM})
endfunction()

if(QM_UPDATE_KEY)
  if(NOT EXISTS "${QM_UPDATE_KEY}" OR IS_DIRECTORY "${QM_UPDATE_KEY}")
    message(FATAL_ERROR "QM_UPDATE_KEY \"${QM_UPDATE_KEY}\" is not a file: the vendor's RSA public key (PEM)")
  endif()
  message(STATUS "Update key: ${QM_UPDATE_KEY}; Setup.exe installs only updates signed with its private key")
else()
  message(STATUS "No update key (QM_UPDATE_KEY): Setup.exe installs updates without a signature check")
endif()
