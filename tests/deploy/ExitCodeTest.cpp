// Each documented exit code, given its cause, through the real programs.
#include <gtest/gtest.h>

#include <functional>

#include "Bench.h"
#include "CabinetWriter.h"
#include "LauncherBench.h"

namespace {

const char kGlobals[] = "Software\\Corvane\\QuillMapper Globals";
const char kRecorderExit[] = "C:\\recorder-exit.txt";

// Puts the prefix back as the template made it.
void ForgetCause()
{
    HKEY wine = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, KEY_SET_VALUE, &wine) == ERROR_SUCCESS) {
        RegDeleteValueA(wine, "Version");
        RegCloseKey(wine);
    }
    bench::RegDeleteTree(HKEY_LOCAL_MACHINE, kGlobals);
    DeleteFileA(kRecorderExit);
}

std::string Quoted(const std::string& program, const std::string& arguments = "")
{
    return "\"" + program + "\"" + arguments;
}

// The recorder package whose product cabinet holds cabinet's bytes instead.
std::string PackageWithCabinet(const std::string& cabinet)
{
    return launcher::PatchedPackage(launcher::RecorderPackage(), "CABFILE", 132, cabinet);
}

std::string NotAProgramAsSetup()
{
    const cabtest::CabinetEntry entry = {"Setup.exe", "not a program", cabtest::DosDate(2004, 6, 1),
                                         cabtest::DosTime(12, 0, 0), 0x20};
    return cabtest::MakeCabinet({entry});
}

struct Row {
    const char* cause;
    DWORD code;
    // Arranges the cause; returns the command line to run.
    std::function<std::string()> arrange;
};

// 1618 (another installation holds the lock) takes a minute of waiting: the
// lock test of quiet_run_test gives it.
const Row kRows[] = {
    {"the setup program's own code is the package's", 2,
     [] {
         bench::WriteFileBytes(kRecorderExit, "2");
         return Quoted(launcher::RecorderPackage(), " [SW]{SILENT}");
     }},
    {"Windows NT 4.0", 1633,
     [] {
         bench::SetWindowsVersion("nt40");
         return Quoted(launcher::RecorderPackage());
     }},
    {"a newer version is installed", 1638,
     [] {
         bench::RegWriteString(HKEY_LOCAL_MACHINE, kGlobals, "BasicVer", "9.00");
         return Quoted(launcher::RecorderPackage(), " [SW]{SILENT}");
     }},
    {"the product cabinet is damaged", 20,
     [] { return Quoted(PackageWithCabinet(std::string(2000, 'x'))); }},
    {"the setup program cannot be started", 1603,
     [] { return Quoted(PackageWithCabinet(NotAProgramAsSetup())); }},
};

TEST(ExitCodes, EachCodeHasItsCause)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.cause);
        ForgetCause();
        const std::string command = row.arrange();
        bench::BoxRecorder boxes;
        const bench::ProcessResult run = bench::RunProcess(command, "", 90000);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(row.code, run.exitCode);
    }
    ForgetCause();
}

}  // namespace
