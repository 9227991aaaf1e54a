# Code signing of the shipped programs with the vendor's certificate. Without
# QM_CODESIGN_PKCS12 the programs are built unsigned. The password is read
# from QM_CODESIGN_PASSWORD only by the signing step (tools/sign-program), so
# it never lands in the cache, the generated build files or a command line.

set(QM_CODESIGN_PKCS12 "" CACHE FILEPATH "PKCS #12 file with the vendor's code-signing certificate and key")
set(QM_CODESIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping server for the signatures (optional)")

if(QM_CODESIGN_PKCS12)
  if(NOT EXISTS "${QM_CODESIGN_PKCS12}" OR IS_DIRECTORY "${QM_CODESIGN_PKCS12}")
    message(FATAL_ERROR "QM_CODESIGN_PKCS12 \"${QM_CODESIGN_PKCS12}\" is not a file")
  endif()
  find_program(QM_OSSLSIGNCODE osslsigncode)
  find_program(QM_OPENSSL openssl)
  if(NOT QM_OSSLSIGNCODE OR NOT QM_OPENSSL)
    message(FATAL_ERROR "Signing needs osslsigncode and openssl (tools/install-deps installs them)")
  endif()
  message(STATUS "Code signing: Setup.exe and QMv30.exe are signed with ${QM_CODESIGN_PKCS12}")
else()
  message(STATUS "Code signing: off, the programs are built unsigned (set QM_CODESIGN_PKCS12 to sign)")
  # A folder that signed before holds signed copies in dist/ that look newer
  # than the objects: they go, so that the programs are linked there anew.
  set(QM_DROP_SIGNED_COPIES "${QM_CODESIGN_SIGNED_BEFORE}")
endif()
set(QM_CODESIGN_SIGNED_BEFORE "${QM_CODESIGN_PKCS12}" CACHE INTERNAL "")

# qm_sign_program(target EPOCH seconds): when signing, the program links
# outside dist/ and its signed copy is what lands in dist/; the target
# <target>_signature makes that copy. Without signing, nothing changes.
function(qm_sign_program name)
  cmake_parse_arguments(ARG "" "EPOCH" "" ${ARGN})
  if(NOT QM_CODESIGN_PKCS12)
    if(QM_DROP_SIGNED_COPIES)
      file(REMOVE ${QM_DIST_DIR}/${name}.exe)
    endif()
    return()
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/unsigned)
  set(signed ${QM_DIST_DIR}/${name}.exe)
  add_custom_command(
    OUTPUT ${signed}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/sign-program $<TARGET_FILE:${name}> ${signed} ${QM_CODESIGN_PKCS12}
            ${ARG_EPOCH} ${QM_CODESIGN_TIMESTAMP_URL}
    DEPENDS ${name} ${QM_CODESIGN_PKCS12} ${PROJECT_SOURCE_DIR}/tools/sign-program
    COMMENT "Signing ${name}.exe"
    VERBATIM)
  add_custom_target(${name}_signature ALL DEPENDS ${signed})
  add_dependencies(qm_deliverables ${name}_signature)
endfunction()
