set(SETUP_REMOVAL_SOURCES
  removal/Uninstaller.cpp
  removal/Updater.cpp
  removal/Download.cpp
  removal/UpdateFlow.cpp
  removal/WinInetBinding.cpp
)
