#include "Log.h"

#include <cstdarg>

#include "Bounded.h"
#include "ExitCodes.h"
#include "Handle.h"
#include "LogLine.h"
#include "Report.h"

namespace {

char logPath[MAX_PATH];
char programName[16];

LogTime LocalNow()
{
    FILETIME utc;
    FILETIME local;
    SYSTEMTIME fields = {};
    GetSystemTimeAsFileTime(&utc);
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, &fields);
    ULARGE_INTEGER utcTicks = {{utc.dwLowDateTime, utc.dwHighDateTime}};
    ULARGE_INTEGER localTicks = {{local.dwLowDateTime, local.dwHighDateTime}};
    // 100-ns ticks: 600,000,000 to the minute.
    const LONGLONG ahead = static_cast<LONGLONG>(localTicks.QuadPart - utcTicks.QuadPart);
    LogTime time;
    time.year = fields.wYear;
    time.month = fields.wMonth;
    time.day = fields.wDay;
    time.hour = fields.wHour;
    time.minute = fields.wMinute;
    time.second = fields.wSecond;
    time.millisecond = fields.wMilliseconds;
    time.offsetMinutes = static_cast<int>(ahead / 600000000LL);
    return time;
}

// Opens the log for appending only, shared with every other writer and
// reader. Windows 95, 98 and Me know neither append-only access nor delete
// sharing: there the end is sought before the write.
HANDLE OpenForAppend()
{
    HANDLE file = CreateFileA(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return file;
    file = CreateFileA(logPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        SetFilePointer(file, 0, nullptr, FILE_END);
    return file;
}

// Appends by several processes at once are not atomic everywhere (Wine
// loses some): the writers of one session take turns through a mutex. One
// that cannot be had within a moment (a writer stuck, or another user's
// mutex) does not hold the line back.
constexpr DWORD kTurnWaitMs = 2000;
constexpr char kLogMutexName[] = "QuillMapper Run Log";

class LogTurn {
public:
    LogTurn() : mutex_(CreateMutexA(nullptr, FALSE, kLogMutexName)), held_(false)
    {
        if (mutex_) {
            const DWORD waited = WaitForSingleObject(mutex_.Get(), kTurnWaitMs);
            held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
        }
    }
    ~LogTurn()
    {
        if (held_)
            ReleaseMutex(mutex_.Get());
    }
    LogTurn(const LogTurn&) = delete;
    LogTurn& operator=(const LogTurn&) = delete;

private:
    KernelHandle mutex_;
    bool held_;
};

void AppendLine(const char* text)
{
    char16_t wide[kLogTextSize];
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(wide), kLogTextSize);
    char line[kLogLineSize];
    const std::size_t length = ComposeLogLine(line, sizeof(line), LocalNow(), programName, GetCurrentProcessId(),
                                              wide, units > 0 ? static_cast<std::size_t>(units - 1) : 0);
    const LogTurn turn;
    FileHandle file(OpenForAppend());
    DWORD written = 0;
    if (file && length > 0)
        WriteFile(file.Get(), line, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace

void StartRunLog(const char* path, const char* program)
{
    logPath[0] = '\0';
    CopyBounded(programName, program);
    if (!path || !path[0])
        return;
    char* name = nullptr;
    const DWORD length = GetFullPathNameA(path, sizeof(logPath), logPath, &name);
    if (length == 0 || length >= sizeof(logPath))
        logPath[0] = '\0';
}

const char* RunLogPath()
{
    return logPath;
}

void LogText(const char* text)
{
    LogFormat("%s", text);
}

void LogFormat(const char* format, ...)
{
    if (!logPath[0])
        return;
    const DWORD error = GetLastError();
    char text[kLogTextSize];
    va_list args;
    va_start(args, format);
    FormatCut(text, sizeof(text), format, args);
    va_end(args);
    AppendLine(text);
    SetLastError(error);
}

void LogSystemError(const char* what, DWORD code)
{
    if (!logPath[0])
        return;
    const DWORD error = GetLastError();
    char text[kSystemTextSize];
    SystemErrorText(code, text);
    LogFormat("%s: system error %lu: %s", what, code, text);
    SetLastError(error);
}

int LogExitCode(int code)
{
    LogFormat("exit code %d (%s)", code, ExitCodeMeaning(code));
    return code;
}
