// POSIX threads: a mutex and a condition variable, and workers that block every signal so that the
// program's own handlers run on its main thread.
#include "../worker.h"

#include <cerrno>
#include <csignal>
#include <new>
#include <pthread.h>

namespace ktf {
namespace {

// Constructed in place in Monitor's byte storage, with one mutex shared by every channel, so
// waiting on any channel releases the same lock.
struct NativeMonitor {
    pthread_mutex_t mutex;
    pthread_cond_t wake[Monitor::kChannels];
};
static_assert(sizeof(NativeMonitor) <= 256, "Monitor's storage holds the native objects");

NativeMonitor& Native(unsigned char* storage)
{
    // std::launder reaches the object that the constructor's placement new created inside the byte
    // array.
    return *std::launder(reinterpret_cast<NativeMonitor*>(storage));
}

// Heap-allocated so that body and context outlive Start's frame; the new thread copies it, then
// frees it.
struct Launch {
    void (*body)(void*);
    void* context;
};

} // namespace

Monitor::Monitor()
{
    auto* native = new (native_) NativeMonitor;
    pthread_mutex_init(&native->mutex, nullptr);
    for (pthread_cond_t& wake : native->wake)
        pthread_cond_init(&wake, nullptr);
}

Monitor::~Monitor()
{
    for (pthread_cond_t& wake : Native(native_).wake)
        pthread_cond_destroy(&wake);
    pthread_mutex_destroy(&Native(native_).mutex);
}

void Monitor::Lock()
{
    pthread_mutex_lock(&Native(native_).mutex);
}

void Monitor::Unlock()
{
    pthread_mutex_unlock(&Native(native_).mutex);
}

void Monitor::Wait(int channel)
{
    // The caller must hold the lock, and channel is not range-checked, so it must lie in 0 to
    // kChannels - 1.
    pthread_cond_wait(&Native(native_).wake[channel], &Native(native_).mutex);
}

void Monitor::Wake(int channel)
{
    // A broadcast wakes every waiter on the channel, and each must recheck its own condition.
    pthread_cond_broadcast(&Native(native_).wake[channel]);
}

bool Worker::Start(void (*body)(void*), void* context)
{
    // A Worker tracks one thread, so an earlier one is joined before handle_ is overwritten.
    Join();
    // The new thread inherits the mask in force while it is created: every signal blocked.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    static_assert(sizeof(pthread_t) <= sizeof(intptr_t), "a thread fits the handle");
    pthread_t thread{};
    auto run = [](void* argument) -> void* {
        const auto launch = *static_cast<Launch*>(argument);
        delete static_cast<Launch*>(argument);
        launch.body(launch.context);
        return nullptr;
    };
    auto* start = new Launch{body, context};
    const bool started = start != nullptr && pthread_create(&thread, nullptr, run, start) == 0;
    // The caller's own mask is restored whether or not the thread started.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started) {
        delete start;
        return false;
    }
    handle_ = static_cast<intptr_t>(thread);
    running_ = true;
    return true;
}

void Worker::Join()
{
    if (!running_)
        return;
    pthread_join(static_cast<pthread_t>(handle_), nullptr);
    running_ = false;
}

int ThreadErrorCode()
{
    // errno is per thread, so a worker's code stays its own until handed back.
    return errno;
}

void SetThreadErrorCode(int code)
{
    errno = code;
}

} // namespace ktf
