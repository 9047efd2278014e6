// No second thread: for the Linux decryptor stub, which must start on C libraries that keep threads in a
// library of their own. Every Start fails, so blocks are read and written on the caller's thread, and the
// monitor has nothing to guard.
#include "../worker.h"

#include <cerrno>

namespace ktf {

Monitor::Monitor() : native_{} {}
Monitor::~Monitor() = default;
void Monitor::Lock() {}
void Monitor::Unlock() {}
void Monitor::Wait(int) {}
void Monitor::Wake(int) {}

bool Worker::Start(void (*)(void*), void*)
{
    return false;
}

void Worker::Join() {}

int ThreadErrorCode()
{
    return errno;
}

void SetThreadErrorCode(int code)
{
    errno = code;
}

} // namespace ktf
