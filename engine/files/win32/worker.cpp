// Windows threads: a slim reader/writer lock with a condition variable, and workers made by CreateThread.
#include "../worker.h"

#include <new>
#include <windows.h>

namespace ktf {
namespace {

// Built in place in Monitor's byte storage; SRW locks and condition variables need no teardown, so
// the destructor does nothing.
struct NativeMonitor {
    SRWLOCK lock;
    CONDITION_VARIABLE wake[Monitor::kChannels];
};
static_assert(sizeof(NativeMonitor) <= 256, "Monitor's storage holds the native objects");

NativeMonitor& Native(unsigned char* storage)
{
    return *std::launder(reinterpret_cast<NativeMonitor*>(storage));
}

struct Launch {
    void (*body)(void*);
    void* context;
};

// Copies the Launch and frees it before body runs, so the block is freed even if body never
// returns.
DWORD WINAPI Run(LPVOID argument)
{
    const Launch launch = *static_cast<Launch*>(argument);
    delete static_cast<Launch*>(argument);
    launch.body(launch.context);
    return 0;
}

} // namespace

Monitor::Monitor()
{
    auto* native = new (native_) NativeMonitor;
    InitializeSRWLock(&native->lock);
    for (CONDITION_VARIABLE& wake : native->wake)
        InitializeConditionVariable(&wake);
}

Monitor::~Monitor() = default;

void Monitor::Lock()
{
    AcquireSRWLockExclusive(&Native(native_).lock);
}

void Monitor::Unlock()
{
    ReleaseSRWLockExclusive(&Native(native_).lock);
}

void Monitor::Wait(int channel)
{
    // The caller must hold the lock; flags 0 retakes it exclusively, and INFINITE means no
    // timeout.
    SleepConditionVariableSRW(&Native(native_).wake[channel], &Native(native_).lock, INFINITE, 0);
}

void Monitor::Wake(int channel)
{
    // Wakes every waiter on the channel, not just one.
    WakeAllConditionVariable(&Native(native_).wake[channel]);
}

bool Worker::Start(void (*body)(void*), void* context)
{
    Join();
    auto* start = new Launch{body, context};
    // If creation fails, Run never saw start, so it is freed here.
    HANDLE thread = start != nullptr ? CreateThread(nullptr, 0, Run, start, 0, nullptr) : nullptr;
    if (thread == nullptr) {
        delete start;
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(thread);
    running_ = true;
    return true;
}

void Worker::Join()
{
    if (!running_)
        return;
    HANDLE thread = reinterpret_cast<HANDLE>(handle_);
    WaitForSingleObject(thread, INFINITE);
    // The handle is closed once the thread ends and running_ is cleared, so the destructor's Join
    // then does nothing.
    CloseHandle(thread);
    running_ = false;
}

int ThreadErrorCode()
{
    return static_cast<int>(GetLastError());
}

void SetThreadErrorCode(int code)
{
    SetLastError(static_cast<DWORD>(code));
}

} // namespace ktf
