// Progress dialog 129 and completion dialog 103.
#include "dialog_layouts.h"
#include "front_end.h"
#include "progress.h"
#include "texts.h"
#include "win32_ui.h"

namespace ktf::unseal::win32 {
namespace {

void ShowPercent(HWND dialog, int percent)
{
    SetDlgItemTextA(dialog, kIdPercentText, PercentText(percent).data());
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Opening the dialog moves the stage first, before any early close below, so that the pass
        // runs at a later main tick.
        OpenProgressDialog(State());
        CentreOnDesktop(dialog);
        if (SetTimer(dialog, kProgressTimerId, kProgressTimerMs, nullptr) == 0) {
            ShowMessage(dialog, kSubTimerFailed, kTitle);
            EndDialog(dialog, IDOK); // the pass still runs at the next main tick
            return TRUE;
        }
        ShowPercent(dialog, State().percentDone);
        return TRUE;
    case WM_TIMER:
        if (wParam != kProgressTimerId)
            return TRUE;
        // Each tick shows the latest percentDone and sets the timer again; once it reaches 100 the
        // dialog shows 100 and closes itself.
        if (State().percentDone < 100) {
            ShowPercent(dialog, State().percentDone);
            SetTimer(dialog, kProgressTimerId, kProgressTimerMs, nullptr);
        } else {
            ShowPercent(dialog, 100);
            KillTimer(dialog, kProgressTimerId);
            EndDialog(dialog, IDOK);
        }
        return TRUE;
    case WM_COMMAND:
        return TRUE; // no buttons; Escape does not close it
    default:
        return FALSE;
    }
}

// The path field could not be filled: the system's text for the error, without owner.
void ShowLastError()
{
    // The error code is read first, before the calls below can change it.
    const DWORD error = GetLastError();
    wchar_t text[512] = {};
    // The system text is cut to fit 512 wide characters.
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   sizeof(text) / sizeof(text[0]), nullptr);
    MessageBoxW(nullptr, text, WideText(kErrorTitle).get(), MB_OK | MB_ICONINFORMATION);
}

INT_PTR CALLBACK CompletionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CentreOnDesktop(dialog);
        // The path is filled on the first timer tick, not here; if no timer can be set, the path
        // field stays unfilled.
        if (SetTimer(dialog, kDialogTimerId, kDialogTimerMs, nullptr) == 0)
            ShowMessage(dialog, kTimerFailed, kTitle);
        return TRUE;
    case WM_TIMER:
        if (wParam == kDialogTimerId) {
            KillTimer(dialog, kDialogTimerId);
            // The A call reads restoredPath as text of the system code page.
            if (!SetDlgItemTextA(dialog, kIdCompletionPath, State().pass.restoredPath))
                ShowLastError();
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, IDOK); // nothing else closes it
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void RunProgressDialog(HINSTANCE instance, HWND owner)
{
    // The result is not looked at: a dialog that cannot be created simply returns, and the stages
    // go on.
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kProgressDialogId), owner, ProgressDialogProc, 0);
}

void RunCompletionDialog(HINSTANCE instance, HWND owner)
{
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kCompletionDialogId), owner, CompletionDialogProc, 0);
}

} // namespace ktf::unseal::win32
