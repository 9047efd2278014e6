// The running program's path on POSIX: the link the kernel keeps for the process's executable.
#include "../own_path.h"

#include <unistd.h>

namespace ktf::unseal {

bool OwnProgramPath(char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    const ssize_t n = readlink("/proc/self/exe", out, capacity);
    if (n <= 0 || static_cast<size_t>(n) >= capacity) {
        out[0] = '\0';
        return false;
    }
    out[n] = '\0';
    return true;
}

} // namespace ktf::unseal
