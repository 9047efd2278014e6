// The files a command works on: the files named, and with -r the files inside the folders named, walked
// before any job starts so that outputs made on the way are not taken up again. A walk takes only the
// files the command is for (encrypt: those not yet at the chosen level; decrypt: encrypted and
// self-extracting files) and leaves symbolic links alone: each folder and file is opened relative to its
// folder without following a link, and what the walk found is checked again just before its job, so
// that a link put in place of a walked folder or file meanwhile is not followed either.
#pragma once

#include "command_line.h"
#include "console.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ktf::cli {

// One folder or file on the way from the folder named to a walked file, and which it was.
struct WalkStep {
    std::string name; // empty for the folder named itself
    uint64_t volume = 0;
    uint64_t node = 0;
};

struct InputFile {
    std::string path;            // as given, or the folder given joined with the names walked
    std::string root;            // the folder the walk started at; empty for a file named as it stands
    std::vector<WalkStep> steps; // the folder named, each folder in it on the way, then the file
};

// Every operand that cannot be taken is told to the console and counted in failures.
std::vector<InputFile> CollectInputs(const Invocation& invocation, Console& console, int& failures);

// Goes the walk's way again, each step relative to the one before and never through a link; false with
// the cause when anything on the way is no longer what the walk found. True for a file named as it stands.
bool ConfirmWalked(const InputFile& input, std::string& error);

} // namespace ktf::cli
