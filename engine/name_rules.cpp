// The name rules of the systems a name may come from: which bytes separate folders and which byte pairs
// form one double-byte character. Each platform folder picks its own (PlatformNameRules).
#include "names.h"

namespace ktf {
namespace {

bool NeverPairs(const char*)
{
    return false;
}

bool IsSlash(char c)
{
    return c == '/';
}

bool IsBackslashOrColon(char c)
{
    return c == '\\' || c == ':';
}

} // namespace

bool IsKanji(const char* pair)
{
    const auto lead = static_cast<unsigned char>(pair[0]);
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)))
        return false;
    const auto trail = static_cast<unsigned char>(pair[1]);
    return trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

const NameRules& PosixNameRules()
{
    static const NameRules rules{NeverPairs, IsSlash, false};
    return rules;
}

const NameRules& SingleByteWindowsNameRules()
{
    static const NameRules rules{NeverPairs, IsBackslashOrColon, true};
    return rules;
}

const NameRules& ShiftJisWindowsNameRules()
{
    static const NameRules rules{IsKanji, IsBackslashOrColon, true};
    return rules;
}

} // namespace ktf
