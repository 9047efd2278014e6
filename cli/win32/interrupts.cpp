// Windows: Ctrl-C, Ctrl-Break and the closing of the console set the flag. A closing console ends the
// process once the handler returns, so the handler waits (a few seconds at most) until the job has been
// abandoned and its output removed.
#include "../interrupts.h"

#include <atomic>
#include <windows.h>

namespace ktf::cli {
namespace {

std::atomic<bool> interrupted{false};
std::atomic<bool> handled{false};

constexpr int kCleanUpWaitMs = 4000;

BOOL WINAPI OnControl(DWORD event)
{
    interrupted = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        for (int waited = 0; waited < kCleanUpWaitMs && !handled; waited += 50)
            Sleep(50);
    }
    return TRUE;
}

} // namespace

void WatchInterrupts()
{
    SetConsoleCtrlHandler(OnControl, TRUE);
}

bool Interrupted()
{
    return interrupted;
}

void InterruptHandled()
{
    handled = true;
}

} // namespace ktf::cli
