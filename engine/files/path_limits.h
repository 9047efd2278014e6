// Bounds on the paths the file layer takes, and a length count that never reads past its bound.
#pragma once

#include <cstddef>

namespace ktf {

// Longest path the file layer handles, without its terminator: the decryptor's work path (1024 bytes with
// the terminator). The engine's own paths are shorter still.
inline constexpr size_t kMaxFilePathBytes = 1023;

// Length of text, counting at most limit + 1 bytes: a result of limit + 1 means "longer than limit".
inline size_t BoundedLength(const char* text, size_t limit)
{
    size_t n = 0;
    while (n <= limit && text[n] != '\0')
        ++n;
    return n;
}

} // namespace ktf
