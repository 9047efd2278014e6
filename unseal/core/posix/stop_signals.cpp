/*
 * Installs a sigaction handler for SIGINT, SIGTERM and SIGHUP that only sets a sig_atomic_t flag.
 * StopRequested reads that flag between the steps of a prompt or job.
 */
#include "posix/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace ktf {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int)
{
    stopRequested = 1;
}

} // namespace

void WatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool StopRequested()
{
    return stopRequested != 0;
}

} // namespace ktf
