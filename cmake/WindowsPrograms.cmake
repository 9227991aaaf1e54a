# Settings shared by the shipped Windows programs: small, static, reproducible.
enable_language(RC)

# Static runtime so the programs import only system DLLs; no link time stamp so
# two clean builds give identical files. The programs' operator new answers
# null when the heap is exhausted (common/LeanNew.cpp); -fcheck-new keeps the
# checks that follow it, which GCC otherwise drops as unreachable. The programs
# are single-threaded: a function-local static needs no lock, whose runtime
# support would pull in the whole C++ exception runtime (about 100 KB).
set(QM_PROGRAM_LINK_OPTIONS -static -s -Wl,--gc-sections -Wl,--no-insert-timestamp)
set(QM_PROGRAM_COMPILE_OPTIONS -Os -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -fcheck-new -fno-threadsafe-statics)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 1252")

set(QM_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${QM_DIST_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseInputs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CodeSigning.cmake)

# Everything the Wine tests run: the deliverables and the test fixtures.
add_custom_target(qm_deliverables)
set(QM_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures)

# qm_program(NAME ...sources): a GUI program that lands in dist/.
function(qm_program name)
  add_executable(${name} WIN32 ${ARGN})
  target_compile_options(${name} PRIVATE ${QM_PROGRAM_COMPILE_OPTIONS})
  target_link_options(${name} PRIVATE ${QM_PROGRAM_LINK_OPTIONS})
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/common/LeanNew.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QM_DIST_DIR})
  add_dependencies(qm_deliverables ${name})
endfunction()

# qm_fixture(NAME ...sources): a small program or DLL that tests use, in fixtures/.
function(qm_fixture name)
  cmake_parse_arguments(ARG "SHARED" "" "" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    add_executable(${name} WIN32 ${ARG_UNPARSED_ARGUMENTS})
  endif()
  target_link_options(${name} PRIVATE -static)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QM_FIXTURE_DIR})
  add_dependencies(qm_deliverables ${name})
endfunction()

# Libraries linked into the shipped programs use the same size options.
function(qm_program_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${QM_PROGRAM_COMPILE_OPTIONS})
endfunction()
