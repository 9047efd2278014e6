#include "embedded_qt_front_end.h"

#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

// The front end's bytes (embedded_qt_front_end_bytes.cpp).
extern "C" const unsigned char ktf_qt_front_end_begin[];
extern "C" const unsigned char ktf_qt_front_end_end[];

namespace ktf::unseal {
namespace {

// An anonymous file in memory holding the front end. Kernels that seal memory files against execution
// by default need MFD_EXEC; older ones do not know the flag.
int FrontEndFile()
{
    int fd = memfd_create("ktfunseal-qt", MFD_CLOEXEC | MFD_EXEC);
    if (fd < 0 && errno == EINVAL)
        fd = memfd_create("ktfunseal-qt", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const unsigned char* at = ktf_qt_front_end_begin;
    while (at < ktf_qt_front_end_end) {
        const ssize_t n = write(fd, at, static_cast<size_t>(ktf_qt_front_end_end - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        at += n;
    }
    return fd;
}

} // namespace

bool RunEmbeddedQtFrontEnd(int argc, char** argv, int& exitCode)
{
    const int fd = FrontEndFile();
    if (fd < 0)
        return false;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    close(fd); // the loaded object keeps its own mapping
    if (library == nullptr) {
        if (const char* why = dlerror(); why != nullptr && getenv("KTF_UNSEAL_DEBUG") != nullptr) {
            WriteText(STDERR_FILENO, why);
            WriteText(STDERR_FILENO, "\n");
        }
        return false;
    }
    const auto entry = reinterpret_cast<int (*)(int, char**)>(dlsym(library, kQtFrontEndEntry));
    if (entry == nullptr)
        return false;
    exitCode = entry(argc, argv);
    return true;
}

} // namespace ktf::unseal
