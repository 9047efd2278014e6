// The rules of the application's key forms, applied to keys that come as text: the theory password has
// 1 to 16 characters and the encryption keyword 1 to 22, each a letter, a digit, a space or one of
// _ + - % & # > < / ? \ $ @ = * . — the only characters the forms can type. A key that keeps these rules
// goes to the engine as the very bytes the application passes for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ktf::cli {

enum class KeyKind { TheoryPassword, Keyword };

inline constexpr size_t kMaxTheoryPasswordCharacters = 16;
inline constexpr size_t kMaxKeywordCharacters = 22;

// "theory password" or "encryption keyword".
const char* KeyName(KeyKind kind);
size_t MaxKeyCharacters(KeyKind kind);
bool IsKeyCharacter(unsigned char c);

// Empty when the key keeps the rules; otherwise what is wrong with it, to be shown as it stands.
std::string KeyProblem(KeyKind kind, std::string_view key);

} // namespace ktf::cli
