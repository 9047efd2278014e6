#include "cancel_signals.h"

#include <csignal>
#include <initializer_list>

namespace ktf::unseal {
namespace {

volatile std::sig_atomic_t cancelled = 0;

void OnCancelSignal(int)
{
    cancelled = 1;
}

} // namespace

void InstallCancelSignals()
{
    struct sigaction action {};
    action.sa_handler = OnCancelSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a read waiting for a key returns at once
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool CancelRequested()
{
    return cancelled != 0;
}

} // namespace ktf::unseal
