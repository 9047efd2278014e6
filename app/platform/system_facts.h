// Facts of the system the application runs on that portable code asks for.
#pragma once

#include <Qt>

class QKeyEvent;

namespace keytwine {

// How the system compares file names: Windows ignores case, POSIX systems do not.
Qt::CaseSensitivity FileNameCase();

// The system's own virtual-key code of a key event; 0 where the system gives none, and the code is then
// derived from Qt's key.
int NativeVirtualKey(const QKeyEvent& event);

} // namespace keytwine
