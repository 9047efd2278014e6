// Plugins as someone could plant them beside a self-extracting file. Loading one creates the file that
// KTF_PLANTED_MARKER names, so a test sees whether the decryptor's Qt loaded it.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void LeaveMarker()
{
    if (const char* marker = std::getenv("KTF_PLANTED_MARKER")) {
        const int fd = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
}

} // namespace
