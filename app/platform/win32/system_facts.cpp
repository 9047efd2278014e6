/*
 * Answers the system facts for Windows: file names ignore case, and key events carry Windows' own
 * virtual-key codes.
 */
#include "platform/system_facts.h"

#include <QKeyEvent>

namespace keytwine {

Qt::CaseSensitivity FileNameCase()
{
    return Qt::CaseInsensitive;
}

int NativeVirtualKey(const QKeyEvent& event)
{
    // This is the code that Qt took from the Windows key message.
    return static_cast<int>(event.nativeVirtualKey());
}

} // namespace keytwine
