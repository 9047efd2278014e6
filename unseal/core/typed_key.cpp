#include "typed_key.h"

namespace ktf::unseal {
namespace {

// Bytes of the UTF-8 character starting at text[0]: its lead byte and the continuation bytes after it
// (at most three). A stray continuation byte or an invalid lead byte counts as a character of its own.
size_t CharacterLength(const unsigned char* text, size_t available)
{
    const unsigned char lead = text[0];
    size_t expected = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        expected = 4;
    else if (lead >= 0xE0)
        expected = 3;
    else if (lead >= 0xC2)
        expected = 2;
    size_t length = 1;
    while (length < expected && length < available && (text[length] & 0xC0) == 0x80)
        ++length;
    return length;
}

bool IsControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

TypedKey EnterTypedKey(UnsealState& state, KeyDialogKind dialog, const char* line, size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(line);
    const int boxes = BoxCount(dialog);
    int characters = 0;
    for (size_t at = 0; at < length; at += CharacterLength(bytes + at, length - at)) {
        if (IsControl(bytes[at]))
            return TypedKey::NotTypeable;
        ++characters;
    }
    if (characters > boxes)
        return TypedKey::TooLong;

    OpenKeyDialog(state);
    int box = 1;
    for (size_t at = 0; at < length; ++box) {
        const size_t size = CharacterLength(bytes + at, length - at);
        HandleBoxText(state.boxes, boxes, box, line + at, size);
        at += size;
    }
    return CloseKeyDialog(state, dialog, true) == DialogOutcome::KeyEntered ? TypedKey::Entered : TypedKey::Empty;
}

} // namespace ktf::unseal
