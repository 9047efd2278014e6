#include "key_rules.h"

#include <cstdio>

namespace ktf::cli {
namespace {

// "_ + - % & # > < / ? \ $ @ = * .": the punctuation a key may hold, the space aside.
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
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsKeyCharacter(byte))
            continue;
        char shown[16];
        if (byte > 0x20 && byte < 0x7F)
            std::snprintf(shown, sizeof shown, "'%c'", c);
        else
            std::snprintf(shown, sizeof shown, "the byte 0x%02X", byte);
        return "the " + name + " holds " + shown +
               ", which Keytwine's key forms cannot type (allowed: letters A-Z and a-z, digits, space and " +
               PunctuationList() + ")";
    }
    const size_t limit = MaxKeyCharacters(kind);
    if (key.size() > limit)
        return "the " + name + " has " + std::to_string(key.size()) + " characters; it may have 1 to " +
               std::to_string(limit);
    return {};
}

} // namespace ktf::cli
