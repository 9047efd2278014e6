// POSIX: Ctrl-C, a termination request and a closed terminal set the flag. Without SA_RESTART a blocked
// read returns at once, so the prompt and the filter notice them too.
#include "../interrupts.h"

#include <csignal>
#include <initializer_list>

namespace ktf::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnSignal(int)
{
    interrupted = 1;
}

} // namespace

void WatchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool Interrupted()
{
    return interrupted != 0;
}

void InterruptHandled() {}

} // namespace ktf::cli
