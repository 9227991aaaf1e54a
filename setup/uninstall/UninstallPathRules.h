// Rules for the folders and command lines of the uninstall: which folders may
// be deleted at all, and the second stage's command line, which must carry the
// installation folder intact. Platform-free.
#pragma once
#include <cstddef>

#include "StageArguments.h"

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

// Composes the quoted copyPath, then " [OP]/B" followed by firstStageId (none
// for 0), the switches "[SW]{SILENT}" (and "{QUIET}"), "[LOG]" with logFile,
// and "[FN]" with installDir into buffer (AppendStageArguments). Refuses
// (BreaksSections, buffer left empty) an installation folder or copy path
// holding a section marker ("[OP]", "[SW]", "[FN]", "[LOG]": the "[FN]" value
// ends at the next of them), or a copy path holding a quotation mark; TooLong
// (buffer empty) for a text that would not fit. The log alone is left out
// (LogDropped) when it would not fit or holds a "[".
StageLine ComposeSecondStageCommand(char* buffer, std::size_t size, const char* copyPath, const char* installDir,
                                    unsigned long firstStageId, const StageArguments& switches);
