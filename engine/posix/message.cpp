// POSIX has no message box without a toolkit: the message goes to standard error and counts as OK.
#include "../platform.h"

#include <cstdio>

namespace ktf {

int ShowMessage(const char* text, const char* caption)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return 1;
}

} // namespace ktf
