// The setup program's buffer sizes and resource ids, shared by its core and
// its modes: those of both programs (common/ProgramResources.h) and its own.
#pragma once
#include "ProgramResources.h"

// Resource ids of the setup program besides those of its status window.
constexpr int kIdServer = 130;
constexpr int kIdVersion = 129;
constexpr int kIdLanguage = 144;
constexpr int kIdTitleUninstall = 110;
constexpr int kIdTitleUpdate = 111;
