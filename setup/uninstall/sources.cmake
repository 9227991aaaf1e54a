set(SETUP_UNINSTALL_SOURCES
  uninstall/Uninstaller.cpp
  uninstall/UninstallFiles.cpp
  uninstall/UninstallFolders.cpp
  uninstall/UninstallOwnership.cpp
  uninstall/UninstallRegistry.cpp
  uninstall/UninstallHandshake.cpp
)
