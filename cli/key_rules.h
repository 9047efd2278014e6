// The rules of the application's key forms (key_form_rules.h), applied to keys that come as text.
// A key that keeps them goes to the engine as the very bytes the application passes for it.
#pragma once

#include "key_form_rules.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ktf::cli {

enum class KeyKind { TheoryPassword, Keyword };

inline constexpr size_t kMaxTheoryPasswordCharacters = kTheoryPasswordLength;
inline constexpr size_t kMaxKeywordCharacters = kKeywordLength;

using ktf::IsKeyCharacter;

// "theory password" or "encryption keyword".
const char* KeyName(KeyKind kind);
size_t MaxKeyCharacters(KeyKind kind);

// Empty when the key keeps the rules; otherwise what is wrong with it, to be shown as it stands.
std::string KeyProblem(KeyKind kind, std::string_view key);

} // namespace ktf::cli
