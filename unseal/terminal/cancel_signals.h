// Ctrl-C, a closed terminal and a termination request cancel the decryptor: the signal only sets a flag,
// so that the key prompt and the pass stop where they stand and leave nothing written behind.
#pragma once

namespace ktf::unseal {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP. Interrupted reads return EINTR.
void InstallCancelSignals();

// True once one of those signals has arrived.
bool CancelRequested();

} // namespace ktf::unseal
