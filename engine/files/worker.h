// A second thread for the file layer, the lock and wake-ups its work is shared under, and the calling
// thread's system error code, which a worker hands back to the thread that reports its failure. One
// implementation per platform (posix/, win32/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktf {

// A lock with a few wake-up channels, so that each party waits on its own and is woken only for its own
// news.
class Monitor {
public:
    static constexpr int kChannels = 3;

    Monitor();
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void Lock();
    void Unlock();
    // Releases the lock until woken on channel (or spuriously), then takes it again.
    void Wait(int channel);
    void Wake(int channel);

private:
    alignas(16) unsigned char native_[256];
};

class Worker {
public:
    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { Join(); }

    // Runs body(context) on a new thread that takes no signals; false if no thread could be started.
    bool Start(void (*body)(void*), void* context);
    // Waits until body has returned; nothing when no thread runs.
    void Join();
    bool Running() const { return running_; }

private:
    intptr_t handle_ = 0;
    bool running_ = false;
};

// The calling thread's last system error code (errno, GetLastError), and a way to set it.
int ThreadErrorCode();
void SetThreadErrorCode(int code);

} // namespace ktf
