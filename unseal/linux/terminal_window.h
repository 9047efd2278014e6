// A terminal window for a stub that was started without a terminal (double-clicked in a file manager) on a
// desktop without Qt: the stub starts itself again inside the desktop's terminal emulator.
#pragma once

namespace ktf::unseal {

// Set in the environment of the stub started inside the terminal window: it then asks there and waits
// for Enter before the window closes.
inline constexpr char kInTerminalWindowVariable[] = "KTF_UNSEAL_IN_TERMINAL_WINDOW";

// Starts program (an absolute path) in the first terminal emulator found: x-terminal-emulator, the one of
// the desktop named by XDG_CURRENT_DESKTOP, then other common ones. False if none could be started.
bool OpenTerminalWindow(const char* program);

} // namespace ktf::unseal
