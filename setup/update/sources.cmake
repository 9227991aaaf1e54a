set(SETUP_UPDATE_SOURCES
  update/Updater.cpp
  update/Download.cpp
  update/UpdateFlow.cpp
  update/WinInetBinding.cpp
  update/UpdateSignature.cpp
  update/UpdateVerification.cpp
)
