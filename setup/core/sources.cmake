set(SETUP_CORE_SOURCES
  core/SetupContext.cpp
  core/RegistryCalls.cpp
  core/ProgressWindow.cpp
  core/StopApplication.cpp
  core/RunOutcome.cpp
  core/LocalSystem.cpp
)
