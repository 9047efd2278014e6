// POSIX names: "/" separates directories, and names are UTF-8, whose multibyte characters never contain an
// ASCII byte, so no byte pairs are formed (the name scramble leaves bytes 0x80-0xFF alone anyway).
#include "../names.h"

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

const NameRules& PlatformNameRules()
{
    static const NameRules rules{NeverPairs, IsSlash};
    return rules;
}

const NameRules& ShiftJisWindowsNameRules()
{
    static const NameRules rules{IsKanji, IsBackslashOrColon};
    return rules;
}

} // namespace ktf
