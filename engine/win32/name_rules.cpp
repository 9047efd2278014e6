// Windows names: backslash and colon separate directories; where the ANSI code page is Shift_JIS (932)
// a lead and trail byte form one character that the name walks pass whole.
#include "../names.h"

#include <windows.h>

namespace ktf {
namespace {

bool NeverPairs(const char*)
{
    return false;
}

bool IsBackslashOrColon(char c)
{
    return c == '\\' || c == ':';
}

} // namespace

const NameRules& ShiftJisWindowsNameRules()
{
    static const NameRules rules{IsKanji, IsBackslashOrColon};
    return rules;
}

const NameRules& PlatformNameRules()
{
    static const NameRules shiftJis{IsKanji, IsBackslashOrColon};
    static const NameRules singleByte{NeverPairs, IsBackslashOrColon};
    return GetACP() == 932 ? shiftJis : singleByte;
}

} // namespace ktf
