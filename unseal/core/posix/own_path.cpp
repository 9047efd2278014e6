// The running program's path on POSIX: the link the kernel keeps for the process's executable, or, where
// /proc is not mounted (a bare chroot), the path the program was started by, made absolute.
#include "../own_path.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/auxv.h>
#include <unistd.h>

namespace ktf::unseal {
namespace {

bool StartedPath(char* out, size_t capacity)
{
    const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    char resolved[PATH_MAX];
    if (started == nullptr || realpath(started, resolved) == nullptr)
        return false;
    const size_t length = std::strlen(resolved);
    if (length >= capacity)
        return false;
    std::memcpy(out, resolved, length + 1);
    return true;
}

} // namespace

bool OwnProgramPath(char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    const ssize_t n = readlink("/proc/self/exe", out, capacity);
    if (n > 0 && static_cast<size_t>(n) < capacity) {
        out[n] = '\0';
        return true;
    }
    if (n < 0 && StartedPath(out, capacity))
        return true;
    out[0] = '\0';
    return false;
}

} // namespace ktf::unseal
