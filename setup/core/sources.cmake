set(SETUP_CORE_SOURCES
  core/SetupContext.cpp
  core/ResourceText.cpp
  core/RegistryCalls.cpp
  core/ProgressWindow.cpp
  core/StopApplication.cpp
)
