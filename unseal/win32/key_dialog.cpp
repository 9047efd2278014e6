// The key dialogs "KEY1DLG" (theory password, 16 boxes) and "PAS1DLG" (keyword, 22 boxes): one character
// per box. The box store, the box handler and the outcomes are the core's; this file wires them to the
// dialog's edit controls.
#include "dialog_layouts.h"
#include "front_end.h"
#include "texts.h"
#include "win32_ui.h"

namespace ktf::unseal::win32 {
namespace {

// One re-entry guard per dialog: setting a box's text from the handler reports another update.
ReentryGuard theoryGuard;
ReentryGuard keywordGuard;

KeyDialogKind KindOf(HWND dialog)
{
    return static_cast<KeyDialogKind>(GetWindowLongPtrW(dialog, DWLP_USER));
}

ReentryGuard& GuardOf(KeyDialogKind kind)
{
    return kind == KeyDialogKind::Theory ? theoryGuard : keywordGuard;
}

void OnStartupTick(HWND dialog, int boxCount)
{
    KillTimer(dialog, kDialogTimerId);
    for (int box = 1; box <= boxCount; ++box)
        SendDlgItemMessageW(dialog, kFirstBoxId + box - 1, EM_LIMITTEXT, kBoxMaxChars, 0);
    SetFocus(GetDlgItem(dialog, kFirstBoxId));
}

void OnBoxUpdate(HWND dialog, KeyDialogKind kind, int box)
{
    ReentryGuard& guard = GuardOf(kind);
    if (guard.Held())
        return;
    ReentryGuard::Hold hold(guard);

    // A box holds at most two characters once limited; a longer text (no limit set) is cut here, and the
    // handler looks at its first two bytes only.
    char text[8] = {};
    const UINT length = GetDlgItemTextA(dialog, kFirstBoxId + box - 1, text, sizeof(text));
    const BoxReaction reaction = HandleBoxText(State().boxes, BoxCount(kind), box, text, length);
    if (reaction.setText)
        SetDlgItemTextA(dialog, kFirstBoxId + box - 1, reaction.text); // a failure here is ignored
    if (reaction.focusBox != 0)
        SetFocus(GetDlgItem(dialog, kFirstBoxId + reaction.focusBox - 1));
}

INT_PTR CALLBACK KeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        CentreOnDesktop(dialog);
        OpenKeyDialog(State());
        if (SetTimer(dialog, kDialogTimerId, kDialogTimerMs, nullptr) == 0)
            ShowMessage(dialog, kTimerFailed, kTitle);
        return FALSE; // no default focus: the start-up tick puts it into box 1
    case WM_TIMER:
        if (wParam == kDialogTimerId)
            OnStartupTick(dialog, BoxCount(KindOf(dialog)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const KeyDialogKind kind = KindOf(dialog);
        if (HIWORD(wParam) == EN_UPDATE && id >= kFirstBoxId && id < kFirstBoxId + BoxCount(kind)) {
            OnBoxUpdate(dialog, kind, id - kFirstBoxId + 1);
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) {
            KillTimer(dialog, kDialogTimerId);
            EndDialog(dialog, id);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

void RunKeyDialog(HINSTANCE instance, HWND owner, KeyDialogKind dialog)
{
    const WideText templateName(LayoutOf(dialog).templateName);
    const INT_PTR result =
        DialogBoxParamW(instance, templateName.get(), owner, KeyDialogProc, static_cast<LPARAM>(dialog));
    // A dialog that could not be opened counts as cancelled: nothing is read or written.
    CloseKeyDialog(State(), dialog, result == IDOK);
}

} // namespace ktf::unseal::win32
