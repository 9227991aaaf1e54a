// Which installation a setup program in uninstall mode belongs to: a copy of
// the program anywhere else (a downloads folder, a USB stick) removes nothing.
#pragma once

// 1 when program (the running setup program's full path) is the setup program
// of the installation: its folder is the one named by "BasicDir" (in long or
// in short form), or, where "BasicDir" is absent, its folder holds
// QuillMapper.exe and the uninstall entry's command runs this program.
int IsInstalledSetupProgram(const char* program);
