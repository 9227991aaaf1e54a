# Publishing updates and signed update cabinets: the publishing tool and the
# build's key conversion natively.
if(NOT WIN32)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  foreach(test publish_update_test update_key_blob_test)
    add_test(NAME ${test} COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/${test}.py)
    set_tests_properties(${test} PROPERTIES TIMEOUT 120 ENVIRONMENT CMAKE_COMMAND=${CMAKE_COMMAND})
  endforeach()
endif()
