#include "key_rules.h"

namespace ktf::cli {
namespace {

// The punctuation a key may hold, the space aside, one character after another with a space between.
std::string PunctuationList()
{
    std::string list;
    for (const char c : kKeyPunctuation) {
        if (c == ' ' || c == '\0')
            continue;
        if (!list.empty())
            list += ' ';
        list += c;
    }
    return list;
}

} // namespace

const char* KeyName(KeyKind kind)
{
    return kind == KeyKind::TheoryPassword ? "theory password" : "encryption keyword";
}

size_t MaxKeyCharacters(KeyKind kind)
{
    return kind == KeyKind::TheoryPassword ? kMaxTheoryPasswordCharacters : kMaxKeywordCharacters;
}

std::string KeyProblem(KeyKind kind, std::string_view key)
{
    const std::string name = KeyName(kind);
    if (key.empty())
        return "the " + name + " is empty";
    // Characters first: every allowed character is one byte, so only then does the byte count count
    // characters.
    // The bad character is named by its position only: an error text must not show a piece of a key.
    for (size_t at = 0; at < key.size(); ++at) {
        if (IsKeyCharacter(static_cast<unsigned char>(key[at])))
            continue;
        return "the " + name + " has a character at position " + std::to_string(at + 1) +
               " that Keytwine's key forms cannot type (allowed: letters A-Z and a-z, digits, space and " +
               PunctuationList() + ")";
    }
    const size_t limit = MaxKeyCharacters(kind);
    if (key.size() > limit)
        return "the " + name + " has " + std::to_string(key.size()) + " characters; it may have 1 to " +
               std::to_string(limit);
    return {};
}

} // namespace ktf::cli
