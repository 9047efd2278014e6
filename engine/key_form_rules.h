// The rules of the two keys as the key forms and dialogs take them: how many characters each may have and
// which characters it may hold. The application's key forms, the decryptor's dialogs and terminal, and
// ktf all read them from here. Every allowed character is one byte, so a key that keeps the rules has as
// many bytes as characters.
#pragma once

namespace ktf {

inline constexpr int kTheoryPasswordLength = 16; // characters, one box each
inline constexpr int kKeywordLength = 22;

// The characters a key may hold besides the letters A-Z and a-z and the digits.
inline constexpr char kKeyPunctuation[] = "_+-%&# ></?\\$@=*.";

constexpr bool IsKeyCharacter(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    for (const char allowed : kKeyPunctuation)
        if (allowed != '\0' && c == static_cast<unsigned char>(allowed))
            return true;
    return false;
}

} // namespace ktf
