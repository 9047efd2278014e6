// The decryptor on a terminal: asks both keys without echo, with the key dialogs' rules, shows the
// progress of the pass and says where the file went or why it did not.
#pragma once

#include "terminal.h"
#include "terminal_texts.h"

namespace ktf::unseal {

// Exit codes of the decryptor when it runs on a terminal.
inline constexpr int kExitRestored = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitNoWayToAsk = 2;
inline constexpr int kExitCancelled = 130; // as a shell reports a program ended by Ctrl-C

// Runs the whole decryption of the self-extracting file at ownPath (nullptr when the program could not
// find itself) on the terminal. Returns the exit code.
int RunTerminalFrontEnd(Terminal& terminal, const TerminalTexts& texts, const char* ownPath);

} // namespace ktf::unseal
