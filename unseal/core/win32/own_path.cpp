// The running program's path on Windows, in the ANSI code page as the file layer takes it.
#include "../own_path.h"

#include <windows.h>

namespace ktf::unseal {

bool OwnProgramPath(char* out, size_t capacity)
{
    if (capacity == 0 || capacity > MAXDWORD)
        return false;
    const DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(capacity));
    if (n == 0 || n >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

} // namespace ktf::unseal
