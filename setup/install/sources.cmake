set(SETUP_INSTALL_SOURCES
  install/InstallFlow.cpp
)
