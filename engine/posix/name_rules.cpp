// POSIX names: "/" separates directories, and names are UTF-8, whose multibyte characters never contain an
// ASCII byte, so no byte pairs are formed (the name scramble leaves bytes 0x80-0xFF alone anyway).
#include "../names.h"

namespace ktf {

const NameRules& PlatformNameRules()
{
    return PosixNameRules();
}

} // namespace ktf
