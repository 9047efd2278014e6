// Identifiers of the decryptor's resources, commands and dialog controls, the same in every front end.
// The Windows resource script is generated from these (see unseal/win32/resource_script.h).
#pragma once

namespace ktf::unseal {

inline constexpr int kClassNameString = 109; // string resource: the main window's class name
inline constexpr int kMainMenu = 109;
inline constexpr int kAccelerators = 109;
inline constexpr int kIconLarge = 107;
inline constexpr int kIconSmall = 108;
inline constexpr int kProgressDialogId = 129;
inline constexpr int kCompletionDialogId = 103;

// Menu commands; Alt with either of the accelerator keys gives the About command.
inline constexpr int kCommandAbout = 104;
inline constexpr int kCommandExit = 105;
inline constexpr char kAboutAcceleratorKeys[] = "?/";

// Dialog controls.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdCompletionPath = 1002; // edit field of dialog 103 showing the restored path
inline constexpr int kIdPercentText = 1003;    // hidden percent field of dialog 129

} // namespace ktf::unseal
