# qm-makecab, the project's cabinet writer (tools/makecab). The native
# configurations build it as one of their own targets, with its tests
# (tools/CMakeLists.txt). The cross configuration builds it for this machine
# with the machine's own compiler, as a project of its own in the build
# folder, before anything that makes a cabinet. QM_MAKECAB is the program
# (natively a generator expression); commands that run it depend on the
# target qm_makecab.
if(NOT WIN32)
  set(QM_MAKECAB $<TARGET_FILE:qm-makecab> CACHE INTERNAL "The cabinet writer")
  return()
endif()

include(ExternalProject)
set(makecab_build ${CMAKE_BINARY_DIR}/host/makecab)
set(QM_MAKECAB ${makecab_build}/bin/qm-makecab CACHE INTERNAL "The cabinet writer, built for this machine")
# The writer's own build runs every time (it is incremental), so that a change
# to its sources reaches every cabinet made with it.
ExternalProject_Add(qm_makecab
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/makecab
  BINARY_DIR ${makecab_build}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${makecab_build}/bin
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${QM_MAKECAB})
