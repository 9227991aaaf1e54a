# Publishing updates and signed update cabinets: the publishing tool and the
# build's key conversion natively.
if(NOT WIN32)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  foreach(test publish_update_test update_key_blob_test)
    add_test(NAME ${test} COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/${test}.py)
    set_tests_properties(${test} PROPERTIES TIMEOUT 120 ENVIRONMENT "CMAKE_COMMAND=${CMAKE_COMMAND};QM_MAKECAB=${QM_MAKECAB}")
  endforeach()
endif()

# Which unpacked updates are accepted, and the signature's address.
qm_native_test(update_acceptance_test UpdateAcceptanceTest.cpp LIBS setup_logic)

if(NOT WIN32)
  return()
endif()

find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(test_keys ${PROJECT_SOURCE_DIR}/tests/keys)
set(QM_UPDATES_DIR ${QM_FIXTURE_DIR}/updates)

# qm_setup_variant(NAME VERSION v LANGUAGE l [PEM key]): the setup program
# built as shipped, with another version, language and update key, and the
# bench's 127.0.0.1 as its server, as fixtures/NAME/Setup.exe.
function(qm_setup_variant name)
  cmake_parse_arguments(ARG "" "VERSION;LANGUAGE;PEM" "" ${ARGN})
  set(QM_RES_DIR ${PROJECT_SOURCE_DIR}/setup/core/res)
  set(QM_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(WRITE ${QM_GEN_DIR}/server.txt "127.0.0.1")
  file(WRITE ${QM_GEN_DIR}/version.txt "${ARG_VERSION}")
  file(WRITE ${QM_GEN_DIR}/language.txt "${ARG_LANGUAGE}")
  qm_update_key_script(OUTPUT ${QM_GEN_DIR}/updatekey.rc PEM "${ARG_PEM}")
  configure_file(${QM_RES_DIR}/Setup.rc.in ${QM_GEN_DIR}/Setup.rc @ONLY)
  set_source_files_properties(${QM_GEN_DIR}/Setup.rc PROPERTIES OBJECT_DEPENDS
                              "${QM_RES_DIR}/Setup.manifest;${QM_GEN_DIR}/updatekey.rc")
  qm_fixture(${name} ${PROJECT_SOURCE_DIR}/setup/Main.cpp ${QM_GEN_DIR}/Setup.rc
             ${PROJECT_SOURCE_DIR}/common/LeanNew.cpp)
  target_compile_options(${name} PRIVATE ${QM_PROGRAM_COMPILE_OPTIONS})
  target_link_options(${name} PRIVATE ${QM_PROGRAM_LINK_OPTIONS})
  target_link_libraries(${name} PRIVATE setup_dispatch)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME Setup RUNTIME_OUTPUT_DIRECTORY ${QM_FIXTURE_DIR}/${name})
endfunction()

qm_setup_variant(setup-keyed VERSION ${QM_PRODUCT_VERSION} LANGUAGE English PEM ${test_keys}/test-only-update-key.pub.pem)
qm_setup_variant(setup-keyed-newer VERSION 3.00.006.00 LANGUAGE English
                 PEM ${test_keys}/test-only-update-key.rsapub.pem)
qm_setup_variant(setup-keyed-older VERSION 3.00.004.00 LANGUAGE English PEM ${test_keys}/test-only-update-key.pub.pem)
qm_setup_variant(setup-keyed-french VERSION 3.00.006.00 LANGUAGE French PEM ${test_keys}/test-only-update-key.pub.pem)
qm_setup_variant(setup-newer VERSION 3.00.006.00 LANGUAGE English)

# qm_publication(NAME SETUP target [KEY private.pem]): tools/publish-update's
# folder for the update carrying that setup program and the application and
# page of dist/, as fixtures/updates/NAME, its cabinet at
# http://127.0.0.1/NAME/basic.cab.
add_custom_target(qm_publications ALL)
add_dependencies(qm_deliverables qm_publications)
function(qm_publication name)
  cmake_parse_arguments(ARG "" "SETUP;KEY" "" ${ARGN})
  set(out ${QM_UPDATES_DIR}/${name})
  set(sign)
  if(ARG_KEY)
    set(sign --key ${ARG_KEY})
  endif()
  set(tool ${PROJECT_SOURCE_DIR}/tools/publish-update)
  add_custom_command(
    OUTPUT ${out}/Updates.txt
    COMMAND ${Python3_EXECUTABLE} ${tool} --makecab ${QM_MAKECAB} --out ${out} --base-url http://127.0.0.1/${name}
            ${sign} $<TARGET_FILE:${ARG_SETUP}> ${QM_DIST_DIR}/QuillMapper.exe ${QM_DIST_DIR}/qmap_default.htm
    DEPENDS ${tool} ${ARG_SETUP} QuillMapper ${QM_DIST_DIR}/qmap_default.htm ${ARG_KEY} qm_makecab ${QM_MAKECAB}
    COMMENT "Publishing the test update ${name}")
  add_custom_target(qm_publication_${name} DEPENDS ${out}/Updates.txt)
  add_dependencies(qm_publications qm_publication_${name})
endfunction()

set(test_key ${test_keys}/test-only-update-key.pem)
qm_publication(signed-newer SETUP setup-keyed-newer KEY ${test_key})
qm_publication(signed-older SETUP setup-keyed-older KEY ${test_key})
qm_publication(signed-french SETUP setup-keyed-french KEY ${test_key})
qm_publication(signed-without-key SETUP Setup KEY ${test_key})
qm_publication(other-key SETUP setup-keyed-newer KEY ${test_keys}/test-only-other-key.pem)
qm_publication(unsigned-newer SETUP setup-newer)
qm_publication(unsigned-older SETUP setup-keyed-older)

# The publications above served to installed setup programs of each kind.
qm_wine_test(update_signed_test SignedUpdateTest.cpp TIMEOUT 300 HTTP)

# The signature check in this process: the test program carries the test key.
set(QM_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/verified-cabinet)
qm_update_key_script(OUTPUT ${QM_GEN_DIR}/updatekey.rc PEM ${test_keys}/test-only-update-key.pub.pem)
file(WRITE ${QM_GEN_DIR}/VerifiedCabinetTest.rc "#include \"${QM_GEN_DIR}/updatekey.rc\"\n")
qm_wine_test(update_verified_cabinet_test VerifiedCabinetTest.cpp ${QM_GEN_DIR}/VerifiedCabinetTest.rc
             LIBS setup_parts TIMEOUT 120 HTTP)
