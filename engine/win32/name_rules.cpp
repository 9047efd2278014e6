// Windows names: backslash and colon separate directories; where the ANSI code page is Shift_JIS (932)
// a lead and trail byte form one character that the name walks pass whole.
#include "../names.h"

#include <windows.h>

namespace ktf {

const NameRules& PlatformNameRules()
{
    return GetACP() == 932 ? ShiftJisWindowsNameRules() : SingleByteWindowsNameRules();
}

} // namespace ktf
