// The setup program's buffer sizes and resource ids, shared by its core and
// its modes.
#pragma once
#include <windows.h>

constexpr int kPathSize = MAX_PATH;
constexpr int kStringSize = 100;   // string resources
constexpr int kCommandSize = 600;  // command lines and registry texts

// Resource ids of the setup program.
constexpr int kIdServer = 130;
constexpr int kIdVersion = 129;
constexpr int kIdLanguage = 144;
constexpr int kIdTitleSetup = 103;
constexpr int kIdClassName = 109;
constexpr int kIdTitleUninstall = 110;
constexpr int kIdTitleUpdate = 111;
constexpr int kIdIconLarge = 107;
constexpr int kIdIconSmall = 108;
