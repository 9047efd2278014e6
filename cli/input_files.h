// The files a command works on: the files named, and with -r the files inside the folders named, walked
// before any job starts so that outputs made on the way are not taken up again. A walk takes only the
// files the command is for (encrypt: those not yet at the chosen level; decrypt: encrypted and
// self-extracting files) and leaves symbolic links alone.
#pragma once

#include "command_line.h"
#include "console.h"

#include <string>
#include <vector>

namespace ktf::cli {

// Every operand that cannot be taken is told to the console and counted in failures.
std::vector<std::string> CollectInputs(const Invocation& invocation, Console& console, int& failures);

} // namespace ktf::cli
