/*
 * Answers the system facts for POSIX with fixed values.
 */
#include "platform/system_facts.h"

namespace keytwine {

Qt::CaseSensitivity FileNameCase()
{
    return Qt::CaseSensitive;
}

int NativeVirtualKey(const QKeyEvent&)
{
    // Always 0, so callers derive the key code from Qt's key.
    return 0;
}

} // namespace keytwine
