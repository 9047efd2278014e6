// Where the two keys come from: the terminal (asked without echo; encrypt asks each twice), the first two
// lines of a descriptor or a file, or two environment variables. Keys never come from the command line,
// which process lists and shell histories show to others. Every key is checked by the key forms' rules
// before any file is touched.
#pragma once

#include "command_line.h"

#include <string>

namespace ktf::cli {

struct Keys {
    std::string theoryPassword;
    std::string keyword;
};

enum class KeysOutcome { Ready, Refused, Interrupted };

// The variables --keys-env reads.
inline constexpr char kPasswordVariable[] = "KEYTWINE_PASSWORD";
inline constexpr char kKeywordVariable[] = "KEYTWINE_KEYWORD";

// Reads the keys the invocation names. Refused: error says what is missing or wrong.
KeysOutcome ObtainKeys(const Invocation& invocation, Keys& keys, std::string& error);

// The first two lines of text (each without a trailing CR/LF) as the theory password and the keyword;
// false with what is missing, for a source described as origin (such as "the keys file x").
bool KeysFromLines(const std::string& text, const std::string& origin, Keys& keys, std::string& error);

} // namespace ktf::cli
