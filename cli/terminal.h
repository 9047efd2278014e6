// Asking for a key on the terminal without showing what is typed. One implementation per platform.
#pragma once

#include <string>

namespace ktf::cli {

enum class PromptResult {
    Line,        // a line was typed; line holds it without its line ending
    NoTerminal,  // there is no terminal to ask on (error says why)
    Ended,       // the input ended before a line was typed
    Interrupted, // the user interrupted
    Failed,      // reading failed (error says why)
};

// Shows prompt on the terminal, reads one line with echo off and restores the terminal afterwards.
PromptResult AskSecret(const char* prompt, std::string& line, std::string& error);

} // namespace ktf::cli
