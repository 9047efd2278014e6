// Interruptions (Ctrl-C, a termination request, a closed terminal) as a flag that long work checks
// between two steps, so that it can abandon the job and leave nothing behind. One implementation per
// platform.
#pragma once

namespace ktf::cli {

// Starts watching; from then on an interruption only sets the flag.
void WatchInterrupts();
bool Interrupted();
// Tells the watcher that everything is cleaned up, so that a closing console may end the process.
void InterruptHandled();

} // namespace ktf::cli
