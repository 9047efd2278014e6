// The character tests and the three scrambler pairs, written once as templates over the character code
// type so that the engine (signed bytes), the self-extracting decryptor and the application (its own
// character codes) run the same algorithms.
#pragma once

#include "cipher_params.h"

#include <cstddef>

namespace ktf {

// 1 for A-Z, 2 for a-z, 3 for 0-9, 0 otherwise. Negative codes (bytes read as signed) are never
// alphanumeric.
constexpr int IsDataRange(int c)
{
    if (c >= 'A' && c <= 'Z')
        return 1;
    if (c >= 'a' && c <= 'z')
        return 2;
    if (c >= '0' && c <= '9')
        return 3;
    return 0;
}

// Index 0..61 of c on the ring A-Z a-z 0-9, for an alphanumeric c.
constexpr int RingIndex(int c)
{
    switch (IsDataRange(c)) {
    case 1:
        return c - 'A';
    case 2:
        return 26 + (c - 'a');
    default:
        return 52 + (c - '0');
    }
}

constexpr int RingChar(int index)
{
    if (index < 26)
        return 'A' + index;
    if (index < 52)
        return 'a' + (index - 26);
    return '0' + (index - 52);
}

// The character reached n places along the ring from c, or c unchanged if it is not alphanumeric.
constexpr int DataPosCnv(int c, int n)
{
    if (IsDataRange(c) == 0)
        return c;
    // |n| reduced while above 62, so 62 stays 62 (a full turn); long long keeps |INT_MIN| defined.
    long long d = n < 0 ? -static_cast<long long>(n) : n;
    if (d > 62)
        d = (d - 1) % 62 + 1;
    const int steps = static_cast<int>(d % 62);
    const int at = RingIndex(c);
    return RingChar(n >= 0 ? (at + steps) % 62 : (at - steps + 62) % 62);
}

// The name scramble's step, 0..11; every user sets it to 0 before a name.
struct NameScrambleStep {
    int step = 0;
};

// Name scramble of one character; the step advances only on alphanumeric characters.
constexpr int Xfar2(NameScrambleStep& s, int c)
{
    if (IsDataRange(c) == 0)
        return c;
    const int y = DataPosCnv(c, kNameShifts[static_cast<size_t>(s.step)]);
    s.step = (s.step + 1) % 12;
    return y;
}

constexpr int RXfar2(NameScrambleStep& s, int c)
{
    if (IsDataRange(c) == 0)
        return c;
    const int y = DataPosCnv(c, -kNameShifts[static_cast<size_t>(s.step)]);
    s.step = (s.step + 1) % 12;
    return y;
}

// Keyed alphanumeric shift in place: each alphanumeric code moves by the code of the next key character,
// backward (direction -1, XfarW) or forward (+1, RXfarW). keyCode(j) gives the code of key character j
// (0-based); the engine reads key bytes as signed values, the application as 0..255 codes. An empty key
// leaves the text unchanged.
template <typename Code, typename KeyCodeAt>
void KeyedShift(Code* text, size_t length, size_t keyLength, KeyCodeAt keyCode, int direction)
{
    if (keyLength == 0)
        return;
    size_t j = 0;
    for (size_t i = 0; i < length; ++i) {
        const int c = static_cast<int>(text[i]);
        if (IsDataRange(c) == 0)
            continue;
        text[i] = static_cast<Code>(DataPosCnv(c, direction * keyCode(j)));
        j = (j + 1) % keyLength;
    }
}

// Additive text scramble in place (Xfar1): v + addend, folded back once into the printable range.
template <typename Code> void AddScramble(Code* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        int v = static_cast<int>(text[i]) + kTextAddends[i % 12];
        if (v >= 127)
            v -= 95;
        text[i] = static_cast<Code>(v);
    }
}

// Inverse of AddScramble (RXfar1).
template <typename Code> void AddUnscramble(Code* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        int v = static_cast<int>(text[i]) - kTextAddends[i % 12];
        if (v < 32)
            v += 95;
        text[i] = static_cast<Code>(v);
    }
}

} // namespace ktf
