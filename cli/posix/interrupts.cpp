// POSIX: Ctrl-C, a termination request and a closed terminal set the flag the decryptor's terminal uses
// too. A blocked read returns at once, so the prompt and the filter notice them.
#include "../interrupts.h"

#include "posix/stop_signals.h"

namespace ktf::cli {

void WatchInterrupts()
{
    WatchStopSignals();
}

bool Interrupted()
{
    return StopRequested();
}

void InterruptHandled() {}

} // namespace ktf::cli
