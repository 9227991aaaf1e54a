// Rules for the folders and command lines of the uninstall: which folders may
// be deleted at all, and the second stage's command line, which must carry the
// installation folder intact. Platform-free.
#pragma once
#include <cstddef>

// True for an absolute folder below a drive's root, "X:\name[\name...]": no
// empty, "." or ".." component, no component ending in a dot or a blank (the
// platform drops those, so "C:\WINDOWS." names the Windows folder), no
// character that never belongs to a folder name (wildcards, "/", ":", quotation
// marks, "<", ">", "|", control characters) and no trailing backslash.
bool IsPlausibleInstallFolder(const char* folder);

// True when path is folder itself or lies below it. ASCII letters compare
// without regard to case; a trailing backslash of either is allowed.
bool FolderHolds(const char* folder, const char* path);

enum class StageCommand { Composed, TooLong, BreaksSections };

// Composes copyPath + " [OP]/B" (or " [OP]/B[SW]{SILENT}") + "[FN]" +
// installDir into buffer. Refuses (buffer left empty) a text that would not
// fit, an installation folder containing "[" (the "[FN]" value would end
// there and name another folder), and a copy path containing a section marker.
StageCommand ComposeSecondStageCommand(char* buffer, std::size_t size, const char* copyPath, const char* installDir,
                                       int silent);
