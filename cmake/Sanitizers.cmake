# QM_SANITIZE: the native build runs under AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding ends the test program with an error.
option(QM_SANITIZE "Build the native logic and its tests with ASan and UBSan" OFF)
if(QM_SANITIZE)
  if(WIN32)
    message(FATAL_ERROR "QM_SANITIZE is for the native build")
  endif()
  set(QM_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${QM_SANITIZER_FLAGS})
  add_link_options(${QM_SANITIZER_FLAGS})
endif()
