/*
 * Helpers for the install tests, built on the harness. MakeWorkFolder stages a copy of the
 * deliverables, with leftover packages and a small file tree, in the prefix's temp folder.
 * CaptureBrowser sends the opening of web addresses to the UrlRecorder fixture;
 * RecordedCommandLines, ForgetRecordedCommandLines and WaitForRecordedCommandLines then read,
 * reset and await the lines that fixture leaves in one shared file. ExpectRegistryTable checks
 * every value the install should write, and ReadShortcut with DesktopLink and ProgramsMenuLink
 * reads the shortcuts it should make.
 */
#include "InstallBench.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <sstream>

#include "Harness.h"
#include "ProductRegistry.h"

namespace install_bench {

// A failed read is recorded as a test failure, and the result is then "\Corvane\QuillMapper" with
// nothing in front of it.
std::string InstallFolder()
{
    std::string programFiles;
    EXPECT_TRUE(harness::RegReadString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion",
                                     "ProgramFilesDir", &programFiles));
    return programFiles + "\\Corvane\\QuillMapper";
}

std::string SystemText(DWORD code)
{
    // Zeroed, so a code with no system text gives an empty string.
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, text, sizeof(text), nullptr);
    return text;
}

const std::vector<std::string>& Leftovers()
{
    // A function-local static, so every caller shares one list, built once.
    static const std::vector<std::string> names = {"Cab.zqm", "QuillMapper.cab", "QMv30.exe", "QMv30s.exe"};
    return names;
}

// The folder is not emptied first, so a second call in the same prefix writes over what an earlier
// one left.
std::string MakeWorkFolder()
{
    const std::string work = harness::TempFolder() + "\\QMInst";
    EXPECT_TRUE(harness::MakeFolders(work + "\\docs\\img"));
    EXPECT_TRUE(harness::MakeFolders(work + "\\pages"));
    for (const char* file : {"Setup.exe", "QuillMapper.exe", "qmap_default.htm"})
        EXPECT_TRUE(harness::CopyFileTo(harness::DistPath(file), work + "\\" + file));
    // The download pages are addressed to this machine only.
    EXPECT_TRUE(harness::ReplaceResource(work + "\\Setup.exe", "SERVER", 130, kServerHost));
    // Each leftover holds "package <name>", so its bytes tell which file it was.
    for (const std::string& leftover : Leftovers())
        EXPECT_TRUE(harness::WriteFileBytes(work + "\\" + leftover, "package " + leftover));
    EXPECT_TRUE(harness::WriteFileBytes(work + "\\docs\\readme.txt", "read me"));
    EXPECT_TRUE(harness::WriteFileBytes(work + "\\docs\\img\\logo.bmp", "BM logo"));
    // Files at several depths and in some number, so that copying the tree is exercised beyond a
    // single level.
    for (int i = 0; i < 120; ++i) {
        char name[32];
        // %03d gives p000.htm to p119.htm; each file holds its own relative name, for example
        // "\pages\p007.htm".
        wsprintfA(name, "\\pages\\p%03d.htm", i);
        EXPECT_TRUE(harness::WriteFileBytes(work + name, name));
    }
    return work;
}

static std::string RecorderOutput()
{
    // The file the UrlRecorder fixture writes; the functions below read and delete this same path.
    return harness::TempFolder() + "\\url-recorder.txt";
}

void CaptureBrowser()
{
    // The default value of the http open command now starts the fixture with the address quoted as
    // %1, so an opened address is recorded rather than shown in a browser.
    ASSERT_TRUE(harness::RegWriteString(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "",
                                      "\"" + harness::FixturePath("UrlRecorder.exe") + "\" \"%1\""));
}

std::vector<std::string> RecordedCommandLines()
{
    std::vector<std::string> lines;
    std::istringstream in(harness::ReadFileBytes(RecorderOutput()));
    // One entry per line break; a last line without a break still counts.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void ForgetRecordedCommandLines()
{
    // Resets the count that WaitForRecordedCommandLines checks. Call it before a run so earlier
    // lines are not counted; a missing file is ignored.
    DeleteFileA(RecorderOutput().c_str());
}

bool WaitForRecordedCommandLines(size_t count)
{
    // Every 20 ms poll rereads the whole file, for up to 15 s; true once at least count lines
    // exist.
    return harness::WaitUntil([&] { return RecordedCommandLines().size() >= count; }, 15000);
}

std::string LastQuoted(const std::string& commandLine)
{
    const size_t close = commandLine.rfind('"');
    // close == 0 leaves no room before it, and close - 1 would otherwise wrap around.
    if (close == std::string::npos || close == 0)
        return "";
    const size_t open = commandLine.rfind('"', close - 1);
    return open == std::string::npos ? "" : commandLine.substr(open + 1, close - open - 1);
}

namespace {

struct ExpectedValue {
    HKEY root;
    std::string key;
    std::string name;
    DWORD type;
    std::string data;  // REG_SZ data include the terminating zero
};

// RegReadValue returns the stored terminator too, so Sz("Yes") is four bytes.
std::string Sz(const std::string& text)
{
    return text + std::string(1, '\0');
}

// The value's bytes in memory order, the same form as REG_DWORD data on x86, so Dword(1) is 01 00
// 00 00.
std::string Dword(DWORD value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The bytes of the files in folder and its sub-folders.
unsigned long long FolderBytes(const std::string& folder)
{
    // Sizes are summed through every sub-folder. A folder that cannot be listed counts 0, and each
    // file's size joins its high and low 32-bit halves.
    unsigned long long total = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            total += FolderBytes(folder + "\\" + name);
        else
            total += (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return total;
}


std::vector<ExpectedValue> RegistryTable(const std::string& dir, const std::string& version)
{
    const std::string open = Sz("\"" + dir + "\\QuillMapper.exe\" \"%1\"");
    const std::string clsid = Sz("{06DD38D3-D187-11CF-A80D-00C04FD74AD8}");
    const std::string safe("\x00\x00\x01\x00", 4);
    const std::string verb("\x01\x00\x00\x00", 4);
    const HKEY cr = HKEY_CLASSES_ROOT;
    const HKEY lm = HKEY_LOCAL_MACHINE;
    // The same class entries are expected both under HKEY_CLASSES_ROOT and under
    // HKLM\Software\CLASSES. EstimatedSize is the bytes of dir at the time of the check, rounded
    // up to whole KiB, so 1025 bytes give 2.
    return {
        {cr, ".fly", "", REG_SZ, Sz("QuillHeader")},
        {cr, ".fly", "Content Type", REG_SZ, Sz("application/fly")},
        {cr, ".qmh", "", REG_SZ, Sz("QuillHeader")},
        {cr, ".qmh", "Content Type", REG_SZ, Sz("application/qmh")},
        {cr, "MIME\\Database\\Content Type\\application/fly", "Extension", REG_SZ, Sz(".fly")},
        {cr, "MIME\\Database\\Content Type\\application/qmh", "Extension", REG_SZ, Sz(".qmh")},
        {cr, "QmInstaller.QuillmapperInstaller", "", REG_SZ, Sz("QuillMapperInstaller Class")},
        {cr, "QmInstaller.QuillmapperInstaller\\CLSID", "", REG_SZ, clsid},
        {cr, "QmInstaller.QuillmapperInstaller\\CurVer", "", REG_SZ, Sz("QmInstaller.QuillMapperInstaller.2")},
        {cr, "QmInstaller.QuillmapperInstaller.2", "", REG_SZ, Sz("QuillMapperInstaller Class")},
        {cr, "QmInstaller.QuillmapperInstaller.2\\CLSID", "", REG_SZ, clsid},
        {cr, "QuillHeader", "", REG_SZ, Sz("QuillMapper Header")},
        {cr, "QuillHeader", "EditFlags", REG_BINARY, safe},
        {cr, "QuillHeader\\Shell\\open", "EditFlags", REG_BINARY, verb},
        {cr, "QuillHeader\\Shell\\open\\command", "", REG_SZ, open},
        {HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\User Trusted External Applications",
         dir + "\\QuillMapper.exe", REG_SZ, Sz("Yes")},
        {lm, "Software\\CLASSES\\.fly", "", REG_SZ, Sz("QuillHeader")},
        {lm, "Software\\CLASSES\\.fly", "Content Type", REG_SZ, Sz("application/fly")},
        {lm, "Software\\CLASSES\\.qmh", "", REG_SZ, Sz("QuillHeader")},
        {lm, "Software\\CLASSES\\.qmh", "Content Type", REG_SZ, Sz("application/qmh")},
        {lm, "Software\\CLASSES\\QuillHeader", "", REG_SZ, Sz("QuillMapper Header")},
        {lm, "Software\\CLASSES\\QuillHeader", "EditFlags", REG_BINARY, safe},
        {lm, "Software\\CLASSES\\QuillHeader\\Shell\\open\\command", "", REG_SZ, open},
        {lm, kUninstallKey, "DisplayName", REG_SZ,
         Sz("QuillMapper")},
        {lm, kUninstallKey, "UninstallString", REG_SZ,
         Sz("\"" + dir + "\\Setup.exe\" [OP]/U")},
        {lm, kGlobalsKey, "BasicDir", REG_SZ, Sz(dir)},
        {lm, kGlobalsKey, "BasicVer", REG_SZ, Sz(version)},
        {lm, kUninstallKey, "QuietUninstallString", REG_SZ, Sz("\"" + dir + "\\Setup.exe\" [OP]/U [SW]{SILENT}{QUIET}")},
        {lm, kUninstallKey, "DisplayVersion", REG_SZ, Sz(version)},
        {lm, kUninstallKey, "Publisher", REG_SZ, Sz("Corvane")},
        {lm, kUninstallKey, "DisplayIcon", REG_SZ, Sz(dir + "\\QuillMapper.exe,0")},
        {lm, kUninstallKey, "InstallLocation", REG_SZ, Sz(dir)},
        {lm, kUninstallKey, "EstimatedSize", REG_DWORD, Dword(static_cast<DWORD>((FolderBytes(dir) + 1023) / 1024))},
        {lm, kUninstallKey, "NoModify", REG_DWORD, Dword(1)},
        {lm, kUninstallKey, "NoRepair", REG_DWORD, Dword(1)},
    };
}

}  // namespace

void ExpectRegistryTable(const std::string& installDir, const std::string& version)
{
    // Builds the table again on each call, so the expected EstimatedSize follows the folder's
    // present content.
    for (const ExpectedValue& expected : RegistryTable(installDir, version)) {
        SCOPED_TRACE(expected.key + " : " + (expected.name.empty() ? "(default)" : expected.name));
        DWORD type = 0;
        std::vector<unsigned char> data;
        // ASSERT leaves only this function, at the first missing value; the values after it go
        // unchecked.
        ASSERT_TRUE(harness::RegReadValue(expected.root, expected.key, expected.name, &type, &data));
        EXPECT_EQ(expected.type, type);
        // Compares the exact bytes, terminator included, so extra trailing data also fails.
        EXPECT_EQ(expected.data, std::string(data.begin(), data.end()));
    }
}

// Loads the .lnk through the shell's link object. loaded stays false, and target and description
// stay empty, when creation, the interface query or the load fails. CoUninitialize runs whatever
// the outcome.
Shortcut ReadShortcut(const std::string& linkFile)
{
    Shortcut shortcut;
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            WCHAR path[MAX_PATH];
            // The path is converted with the ANSI code page into at most MAX_PATH wide characters.
            MultiByteToWideChar(CP_ACP, 0, linkFile.c_str(), -1, path, MAX_PATH);
            if (SUCCEEDED(file->Load(path, STGM_READ))) {
                char text[MAX_PATH] = {};
                shortcut.loaded = true;
                link->GetPath(text, MAX_PATH, nullptr, 0);
                shortcut.target = text;
                // The same buffer is reused; the description overwrites the path already copied
                // out.
                link->GetDescription(text, MAX_PATH);
                shortcut.description = text;
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return shortcut;
}

std::string DesktopLink()
{
    // The shortcut's name uses the upper-case extension ".LNK".
    return harness::SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\QuillMapper.LNK";
}

std::string ProgramsMenuLink()
{
    return harness::SpecialFolder(CSIDL_PROGRAMS) + "\\Corvane\\QuillMapper.LNK";
}

}  // namespace install_bench
