// The two keys as the engine holds them: bounded byte strings, the theory password with its cursor.
#pragma once

#include "cipher_params.h"

#include <cstdint>

namespace ktf {

// A key of at most 255 bytes, always zero-terminated (bytes[length] == 0).
struct KeyText {
    uint8_t bytes[kMaxKeyBytes + 1] = {};
    int length = 0;

    // Stores the first 255 bytes of text (nullptr counts as empty); returns true if non-empty.
    bool Assign(const char* text);
    void Clear() { Assign(""); }
};

// The theory password and the theory cursor k (1-based), shared by every way call.
struct TheoryPassword {
    KeyText key;
    int cursor = 1;

    // Wraps the cursor to 1 once it has passed the last position.
    void Normalise()
    {
        if (cursor > key.length)
            cursor = 1;
    }
};

inline bool KeyText::Assign(const char* text)
{
    length = 0;
    if (text != nullptr) {
        while (length < kMaxKeyBytes && text[length] != '\0') {
            bytes[length] = static_cast<uint8_t>(text[length]);
            ++length;
        }
    }
    for (int i = length; i <= kMaxKeyBytes; ++i)
        bytes[i] = 0;
    return length > 0;
}

} // namespace ktf
