// Fuzzes the decryptor's reading of keys typed on a terminal: the bytes typed are cut into lines as the
// terminal front end reads them (at most 127 bytes kept, a longer line refused whole) and each line is
// entered into the key dialog the front end asks for, until both keys are entered or the input ends.
// A key entered is one byte per character typed (a character's first byte, as a box keeps it), never a
// control character and never more than the dialog's boxes; a line that is refused changes nothing.
//
// Input: the bytes typed.
#include "stages.h"
#include "typed_key.h"
#include "unseal_state.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ktf::unseal;

namespace {

// The front end's line buffer, with its terminator.
constexpr size_t kLineBytes = 128;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The first bytes of the characters of a well-formed UTF-8 text, or false when it is not one.
bool LeadBytes(const std::string& text, std::string& leads, bool& control)
{
    leads.clear();
    control = false;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        size_t length = 1;
        uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0F;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1F;
        else if (lead >= 0x80)
            return false;
        if (at + length > text.size())
            return false;
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        control = control || code < 0x20 || code == 0x7F;
        leads += text[at];
        at += length;
    }
    return true;
}

std::string KeyOf(const ktf::KeyText& key)
{
    return std::string(reinterpret_cast<const char*>(key.bytes), static_cast<size_t>(key.length));
}

// One line entered into the dialog, checked against what its characters say.
TypedKey Enter(UnsealState& state, KeyDialogKind dialog, const std::string& line)
{
    ktf::KeyText& key = dialog == KeyDialogKind::Theory ? state.theory : state.keyword;
    const std::string before = KeyOf(key);
    const int stageBefore = state.stages.Stage();
    const TypedKey typed = EnterTypedKey(state, dialog, line.data(), line.size());
    const std::string after = KeyOf(key);
    const auto boxes = static_cast<size_t>(BoxCount(dialog));

    switch (typed) {
    case TypedKey::Entered:
        Check(!after.empty() && after.size() <= boxes);
        for (const char c : after)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        Check(state.stages.Stage() == (dialog == KeyDialogKind::Theory ? kStageBetweenDialogs : kStageProgressDue));
        break;
    case TypedKey::Empty:
        Check(line.empty() && after.empty());
        break;
    case TypedKey::TooLong:
    case TypedKey::NotTypeable:
        Check(after == before && state.stages.Stage() == stageBefore);
        break;
    }
    std::string leads;
    bool control = false;
    if (LeadBytes(line, leads, control)) {
        const TypedKey expected = control                ? TypedKey::NotTypeable
                                  : leads.size() > boxes ? TypedKey::TooLong
                                  : leads.empty()        ? TypedKey::Empty
                                                         : TypedKey::Entered;
        Check(typed == expected);
        if (typed == TypedKey::Entered)
            Check(after == leads);
    }
    return typed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string typedBytes(reinterpret_cast<const char*>(data), size);
    UnsealState state;
    KeyDialogKind dialog = KeyDialogKind::Theory;
    size_t at = 0;
    for (;;) {
        // The front end's reading: a line up to its line end or the input's end; the end of the input on
        // an empty line cancels.
        if (at >= typedBytes.size()) {
            CloseKeyDialog(state, dialog, false);
            Check(state.stages.Stage() == kStageEnd);
            return 0;
        }
        const size_t end = std::min(typedBytes.find('\n', at), typedBytes.size());
        const std::string line = typedBytes.substr(at, end - at);
        at = end + 1;
        if (line.size() >= kLineBytes)
            continue; // overlong: refused whole, asked again
        if (Enter(state, dialog, line) != TypedKey::Entered)
            continue;
        if (dialog == KeyDialogKind::Keyword)
            break;
        dialog = KeyDialogKind::Keyword;
    }
    Check(state.theory.length >= 1 && state.theory.length <= kTheoryBoxes);
    Check(state.keyword.length >= 1 && state.keyword.length <= kKeywordBoxes);
    Check(state.stages.Stage() == kStageProgressDue);
    return 0;
}
