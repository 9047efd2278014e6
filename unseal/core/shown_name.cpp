/*
 * Copies a name byte by byte, replacing each C0 byte, DEL and UTF-8 C1 pair with \xHH escapes. It
 * stops at the first piece that would not fit together with its terminator.
 */
#include "shown_name.h"

namespace ktf::unseal {

bool IsControlByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

size_t ShownName(const char* name, size_t length, char* out, size_t capacity)
{
    static const char kHex[] = "0123456789abcdef";
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // U+0080..U+009F are two bytes in UTF-8: 0xC2 and 0x80..0x9F.
        const bool c1 = byte == 0xC2 && i + 1 < length && (static_cast<unsigned char>(name[i + 1]) & 0xE0) == 0x80;
        // Example: the bytes C2 85 become the eight characters \xc2\x85, while C2 41 stays as it
        // is.
        const size_t escaped = IsControlByte(byte) ? 1 : c1 ? 2 : 0;
        const size_t needed = escaped == 0 ? 1 : escaped * 4;
        // The +1 keeps room for the terminator, so a cut name is still zero-terminated.
        if (written + needed + 1 > capacity)
            break;
        if (escaped == 0) {
            out[written++] = name[i];
            continue;
        }
        for (size_t k = 0; k < escaped; ++k) {
            const auto shown = static_cast<unsigned char>(name[i + k]);
            out[written++] = '\\';
            out[written++] = 'x';
            out[written++] = kHex[shown >> 4];
            out[written++] = kHex[shown & 0x0F];
        }
        i += escaped - 1;
    }
    out[written] = '\0';
    return written;
}

} // namespace ktf::unseal
