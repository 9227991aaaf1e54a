# qm-makecab, the project's cabinet writer (tools/makecab): built for this
# machine with its own compiler, whatever this build targets, as a project of
# its own in the build folder, before anything that makes a cabinet. Commands
# that run it use ${QM_MAKECAB} and depend on the target qm_makecab.
include(ExternalProject)

set(makecab_build ${CMAKE_BINARY_DIR}/host/makecab)
set(QM_MAKECAB ${makecab_build}/bin/qm-makecab CACHE INTERNAL "The cabinet writer, built for this machine")
# The writer's own build runs every time (it is incremental), so that a change
# to its sources reaches every cabinet made with it.
ExternalProject_Add(qm_makecab
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools/makecab
  BINARY_DIR ${makecab_build}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${makecab_build}/bin
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${makecab_build} --target qm-makecab
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${QM_MAKECAB})

# The compression of the product cabinet: lzx (a 2^21-byte window), lzx:N for
# a window of 2^N bytes (15 to 21), mszip or none.
set(QM_CABINET_COMPRESSION "lzx:21" CACHE STRING "Compression of the product cabinet: lzx[:15..21], mszip or none")
if(NOT QM_CABINET_COMPRESSION MATCHES "^(lzx(:(1[5-9]|2[01]))?|mszip|none)$")
  message(FATAL_ERROR "QM_CABINET_COMPRESSION \"${QM_CABINET_COMPRESSION}\" is not lzx, lzx:15 to lzx:21, mszip "
                      "or none")
endif()
