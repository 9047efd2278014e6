// Ctrl-C, a termination request and a closed terminal (SIGINT, SIGTERM, SIGHUP) as a flag, shared by ktf
// and the decryptor's terminal: a signal only sets it, so that a prompt and a job stop where they stand
// and leave nothing written behind.
#pragma once

namespace ktf {

// Installs the handlers. Without SA_RESTART a blocked read returns EINTR at once, so a waiting prompt
// notices the signal too.
void WatchStopSignals();

// True once one of those signals has arrived.
bool StopRequested();

} // namespace ktf
