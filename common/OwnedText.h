// Texts in blocks of their own, freed with their holder: copies of the
// programs' custom resources, and copies of texts that outlive their source.
#pragma once
#include <windows.h>

#include "Handle.h"

struct OwnedTextTraits {
    static char* Invalid() { return nullptr; }
    static void Close(char* text) { delete[] text; }
};
using OwnedText = Holder<char*, OwnedTextTraits>;

// Copies the custom resource (type name, numeric id) of module (null: the
// running program; another program may be loaded as data) into a new block
// of its size + 1 bytes, NUL-terminated; length, when given, receives its
// size. An empty holder (length 0) when the resource is missing or cannot be
// loaded, or memory runs out; the last error then says why.
OwnedText LoadResourceText(const char* type, WORD id, HMODULE module = nullptr, DWORD* length = nullptr);

// A copy of text; an empty holder when memory runs out.
OwnedText CopyText(const char* text);
