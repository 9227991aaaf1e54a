// The setup program's custom text resources, copied out of a module.
#pragma once
#include <windows.h>

// Copies the custom resource (type name, numeric id) of the program (or of
// module, such as another program loaded as data) into a new NUL-terminated
// block owned by the caller (delete[]); 0 when it is missing, and text is then
// left untouched.
int LoadResourceText(const char* type, int id, char** text, HMODULE module = nullptr);
