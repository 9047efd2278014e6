// What the parts of the Win32 front end share: the program's one state and the modal dialogs it opens.
#pragma once

#include "unseal_state.h"

#include <windows.h>

namespace ktf::unseal::win32 {

// The program-wide state, one instance.
UnsealState& State();

// The modal dialogs; each returns when the dialog has closed.
// A key dialog reports its outcome to the state (the stage moves as the outcome says).
void RunKeyDialog(HINSTANCE instance, HWND owner, KeyDialogKind dialog);
// Progress dialog 129: its opening moves the stage from 5 to 6.
void RunProgressDialog(HINSTANCE instance, HWND owner);
// Completion dialog 103 showing the restored path.
void RunCompletionDialog(HINSTANCE instance, HWND owner);

} // namespace ktf::unseal::win32
