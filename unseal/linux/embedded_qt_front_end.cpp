#include "embedded_qt_front_end.h"

#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

// The front end's bytes (embedded_qt_front_end_bytes.cpp).
extern "C" const unsigned char ktf_qt_front_end_begin[];
extern "C" const unsigned char ktf_qt_front_end_end[];

namespace ktf::unseal {
namespace {

// The exit code of a child in which Qt did not start; its parent then asks on the terminal.
constexpr int kExitNotStarted = 125;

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

// What the child tells its parent through a pipe: one byte once Qt has started.
struct StartReport {
    int pipe = -1;
    int savedErrors = -1; // standard error while Qt starts quietly, or -1
};

void ReportStarted(void* context)
{
    auto& report = *static_cast<StartReport*>(context);
    if (report.savedErrors >= 0) {
        dup2(report.savedErrors, STDERR_FILENO);
        close(report.savedErrors);
        report.savedErrors = -1;
    }
    const char started = 1;
    (void)!write(report.pipe, &started, 1);
    close(report.pipe);
    report.pipe = -1;
}

// In the child: loads the front end and runs it. Returns its exit code, or ends the child at once when
// the front end cannot be loaded.
int RunInChild(int argc, char** argv, int startedPipe)
{
    StartReport report{startedPipe};
    // A receiver asked on the terminal instead need not read why Qt could not start; KTF_UNSEAL_DEBUG
    // shows it.
    const bool quiet = getenv("KTF_UNSEAL_DEBUG") == nullptr;
    if (quiet) {
        report.savedErrors = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    const int fd = FrontEndFile();
    if (fd < 0)
        _exit(kExitNotStarted);
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    close(fd); // the loaded object keeps its own mapping
    if (library == nullptr) {
        if (const char* why = dlerror(); why != nullptr && !quiet) {
            WriteText(STDERR_FILENO, why);
            WriteText(STDERR_FILENO, "\n");
        }
        _exit(kExitNotStarted);
    }
    const auto entry = reinterpret_cast<QtFrontEndEntry>(dlsym(library, kQtFrontEndEntry));
    if (entry == nullptr)
        _exit(kExitNotStarted);
    return entry(argc, argv, ReportStarted, &report);
}

} // namespace

bool RunEmbeddedQtFrontEnd(int argc, char** argv, int& exitCode)
{
    int startedPipe[2];
    if (pipe2(startedPipe, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(startedPipe[0]);
        close(startedPipe[1]);
        return false;
    }
    if (child == 0) {
        close(startedPipe[0]);
        exitCode = RunInChild(argc, argv, startedPipe[1]);
        return true;
    }
    close(startedPipe[1]);
    char started = 0;
    ssize_t n;
    do {
        n = read(startedPipe[0], &started, 1);
    } while (n < 0 && errno == EINTR);
    close(startedPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (n != 1)
        return false; // the child ended before Qt started
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

} // namespace ktf::unseal
