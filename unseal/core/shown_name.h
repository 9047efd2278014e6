// A name as it may be shown on a terminal: bytes that a terminal would take as control (C0 bytes, DEL, and
// the C1 controls in their UTF-8 form) are shown as \xHH, so that a name cannot move the cursor, retitle
// the window or rewrite a line. Every other byte stays as it is. Shared by ktf and the decryptor.
#pragma once

#include <cstddef>

namespace ktf::unseal {

// True for a byte that ShownName escapes wherever it stands (C0 and DEL).
bool IsControlByte(unsigned char byte);

// Writes name[0..length) as shown into out (capacity bytes, at least 1), zero-terminated; a name that does
// not fit is cut before the first byte or escape that does not. Returns the length written.
size_t ShownName(const char* name, size_t length, char* out, size_t capacity);

// The capacity ShownName needs to show a name of length bytes in full.
constexpr size_t ShownNameCapacity(size_t length)
{
    return length * 4 + 1;
}

} // namespace ktf::unseal
