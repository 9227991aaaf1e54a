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

// True when a and b name the same folder: ASCII letters compare without regard
// to case, trailing backslashes are ignored. Empty texts name no folder.
bool SameFolder(const char* a, const char* b);

enum class StageCommand { Composed, TooLong, BreaksSections };

// Composes the quoted copyPath, then " [OP]/B" (or " [OP]/B[SW]{SILENT}"),
// "[FN]" and installDir into buffer. Refuses (buffer left empty) a text that
// would not fit, and an installation folder or copy path holding one of the
// section markers "[OP]", "[SW]" or "[FN]" (the "[FN]" value ends at the next
// of them), or a copy path holding a quotation mark.
StageCommand ComposeSecondStageCommand(char* buffer, std::size_t size, const char* copyPath, const char* installDir,
                                       int silent);
