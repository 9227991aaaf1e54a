/*
 * Keeps the two uninstall stages in step through three kernel objects named after the first
 * stage's process id: a "started" event, a "done" event and a shared section holding one LONG
 * result. The first stage creates all three before it starts the second, waits for "started" or
 * the second process's end, then for "done" or that end, and reads the result. The second stage
 * opens them and sets "started" in its constructor. SignalDone writes the result and sets "done",
 * after which the second stage may wait for the first stage's process to end.
 */
#include "UninstallHandshake.h"

#include <cstring>

#include "Bounded.h"
#include "ExitCodes.h"
#include "Log.h"
#include "Report.h"

namespace {

enum class Part { Started, Done, Result };

// "QuillMapper Uninstall <id> Started", "... Done", "... Result": in the
// session's namespace, which both stages share.
bool ObjectName(unsigned long firstStageId, Part part, char (&name)[64])
{
    const char* suffix = part == Part::Started ? "Started" : part == Part::Done ? "Done" : "Result";
    return FormatBounded(name, sizeof(name), "QuillMapper Uninstall %lu %s", firstStageId, suffix);
}

HANDLE CreatePart(unsigned long id, Part part)
{
    char name[64];
    if (!ObjectName(id, part, name))
        return nullptr;
    // The result lives in a page-file-backed section of sizeof(LONG) bytes; the events are
    // manual-reset and start unsignalled, so a signal stays set until the waiter sees it.
    if (part == Part::Result)
        return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name);
    return CreateEventA(nullptr, TRUE, FALSE, name);
}

HANDLE OpenPart(unsigned long id, Part part)
{
    char name[64];
    if (!ObjectName(id, part, name))
        return nullptr;
    // The second stage only writes the result and sets events, so it asks for FILE_MAP_WRITE and
    // EVENT_MODIFY_STATE and nothing more.
    if (part == Part::Result)
        return OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    return OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
}

// WaitForMultipleObjects (any one) that dispatches this thread's window
// messages meanwhile, so that the progress window stays responsive while a
// stage waits for the other.
DWORD WaitDispatching(const HANDLE* handles, DWORD count, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        DWORD remaining = INFINITE;
        if (timeoutMs != INFINITE) {
            // Unsigned subtraction keeps elapsed right when GetTickCount wraps; for example, with
            // timeoutMs 30000 and 12000 elapsed, the next wait lasts at most 18000 ms.
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= timeoutMs)
                return WAIT_TIMEOUT;
            remaining = timeoutMs - elapsed;
        }
        const DWORD waited = MsgWaitForMultipleObjects(count, handles, FALSE, remaining, QS_ALLINPUT);
        // WAIT_OBJECT_0 + count means input arrived rather than a handle being signalled; a
        // signalled handle, a timeout or a failure goes back to the caller.
        if (waited != WAIT_OBJECT_0 + count)
            return waited;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

LONG ReadResult(HANDLE mapping)
{
    MappedView view(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(LONG)));
    // A section that cannot be viewed yields kExitFatal rather than an unread value.
    LONG result = kExitFatal;
    if (view)
        std::memcpy(&result, view.Get(), sizeof(result));
    return result;
}

}  // namespace

FirstStageHandshake::FirstStageHandshake()
    : started_(CreatePart(GetCurrentProcessId(), Part::Started)),
      done_(CreatePart(GetCurrentProcessId(), Part::Done)),
      result_(CreatePart(GetCurrentProcessId(), Part::Result))
{
    if (!Ready())
        LogSystemError("the uninstall stages cannot be kept in step", GetLastError());
}

int FirstStageHandshake::WaitForSecondStage(HANDLE secondStage)
{
    const HANDLE startedOrEnded[] = {started_.Get(), secondStage};
    // Only index 0 (started_) counts; the second process ending first, a timeout after
    // kSecondStageStartMs or a failed wait all count as not started.
    if (WaitDispatching(startedOrEnded, 2, kSecondStageStartMs) != WAIT_OBJECT_0) {
        LogText("the second uninstall stage did not start");
        return kExitFatal;
    }
    LogText("the second uninstall stage started; waiting until it is done");
    // "done" first: a second stage that signalled and ended counts as done.
    const HANDLE doneOrEnded[] = {done_.Get(), secondStage};
    if (WaitDispatching(doneOrEnded, 2, INFINITE) != WAIT_OBJECT_0) {
        LogText("the second uninstall stage ended without a result");
        return kExitFatal;
    }
    const LONG result = ReadResult(result_.Get());
    LogFormat("the second uninstall stage is done: %ld", result);
    return static_cast<int>(result);
}

SecondStageHandshake::SecondStageHandshake(unsigned long firstStageId)
{
    // With id 0 every handle stays empty, so Active() is false and SignalDone does nothing.
    if (firstStageId == 0)
        return;
    // Opened while the first stage still waits for "started": its id cannot
    // have passed to another process yet.
    firstStage_.Reset(OpenProcess(SYNCHRONIZE, FALSE, firstStageId));
    done_.Reset(OpenPart(firstStageId, Part::Done));
    result_.Reset(OpenPart(firstStageId, Part::Result));
    const KernelHandle started(OpenPart(firstStageId, Part::Started));
    // Resetting done_ makes Active() false, so SignalDone does nothing; firstStage_ may still be
    // open, and WaitForFirstStageEnd then still waits on it.
    if (!started || !Active()) {
        LogFormat("the first uninstall stage (process %lu) waits for nothing", firstStageId);
        done_.Reset();
        return;
    }
    SetEvent(started.Get());
    LogFormat("signalled the first uninstall stage (process %lu): started", firstStageId);
    HoldReports();
    // holding_ lets the destructor show the held boxes when SignalDone never runs.
    holding_ = true;
}

SecondStageHandshake::~SecondStageHandshake()
{
    if (holding_)
        ShowHeldReports();
}

void SecondStageHandshake::SignalDone(int result)
{
    if (!Active())
        return;
    MappedView view(MapViewOfFile(result_.Get(), FILE_MAP_WRITE, 0, 0, sizeof(LONG)));
    const LONG value = result;
    if (view)
        std::memcpy(view.Get(), &value, sizeof(value));
    // The view is unmapped after the result is written and before "done" is set, so the first
    // stage reads the result only after it has been written.
    view.Reset();
    SetEvent(done_.Get());
    LogFormat("signalled the first uninstall stage: done, %d", result);
    if (holding_)
        ShowHeldReports();
    holding_ = false;
}

bool SecondStageHandshake::WaitForFirstStageEnd()
{
    if (!firstStage_)
        return true;
    const HANDLE firstStage = firstStage_.Get();
    const bool ended = WaitDispatching(&firstStage, 1, kFirstStageEndMs) == WAIT_OBJECT_0;
    LogText(ended ? "the first uninstall stage has ended" : "the first uninstall stage has not ended");
    return ended;
}
