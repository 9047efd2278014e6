// What a Linux receiver program does, whatever it carries: with a display and Qt 6 it asks for the keys in
// the dialogs, else on the terminal, and started from a desktop without either it opens a terminal window
// to ask there. Its only option is --help (-h); others are ignored.
#pragma once

#include "terminal_texts.h"

namespace ktf::unseal {

// Runs the receiver with the texts of its language; returns the exit code.
int RunLinuxReceiver(int argc, char** argv, const TerminalTexts& texts);

} // namespace ktf::unseal
