// --help: what the self-extracting file is (its level, the file it restores, the size of its encrypted
// data) and how to use it.
#pragma once

#include "terminal_texts.h"

namespace ktf::unseal {

// Writes the help of the self-extracting file at ownPath (nullptr when unknown) to the descriptor.
void WriteHelp(int fd, const TerminalTexts& texts, const char* ownPath);

} // namespace ktf::unseal
