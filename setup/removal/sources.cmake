set(SETUP_REMOVAL_SOURCES
  removal/Uninstaller.cpp
  removal/Updater.cpp
)
