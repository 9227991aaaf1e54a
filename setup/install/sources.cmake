set(SETUP_INSTALL_SOURCES
  install/FileDeployment.cpp
  install/ProductRegistration.cpp
  install/Shortcuts.cpp
  install/DirectXProbe.cpp
  install/Prerequisites.cpp
  install/InstallFlow.cpp
)
