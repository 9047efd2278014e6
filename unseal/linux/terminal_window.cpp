#include "terminal_window.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ktf::unseal {
namespace {

// A terminal emulator and the option after which it takes the program to run and its arguments (empty:
// the program follows directly).
struct Emulator {
    const char* desktop; // XDG_CURRENT_DESKTOP entry whose own terminal this is, or nullptr
    const char* program;
    const char* runOption;
};

// clang-format off
constexpr Emulator kEmulators[] = {
    {nullptr, "x-terminal-emulator", "-e"}, // the system's choice on Debian and its derivatives
    {"GNOME",  "gnome-terminal", "--"},
    {"KDE",    "konsole",        "-e"},
    {"XFCE",   "xfce4-terminal", "-x"},
    {"MATE",   "mate-terminal",  "-x"},
    {"LXQt",   "qterminal",      "-e"},
    {"LXDE",   "lxterminal",     "-e"},
    {nullptr,  "xterm",          "-e"},
};
// clang-format on

// True if the colon-separated XDG_CURRENT_DESKTOP holds desktop.
bool CurrentDesktopIs(const char* desktop)
{
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    const size_t length = std::strlen(desktop);
    while (current != nullptr && *current != '\0') {
        const char* end = std::strchr(current, ':');
        const size_t size = end != nullptr ? static_cast<size_t>(end - current) : std::strlen(current);
        if (size == length && std::strncmp(current, desktop, length) == 0)
            return true;
        current = end != nullptr ? end + 1 : nullptr;
    }
    return false;
}

// Starts the emulator from PATH; true once it is running (its exec succeeded). A pipe closed on exec tells
// a started emulator from one that is not installed.
bool Start(const Emulator& emulator, const char* program)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        setsid(); // the window outlives this process
        char* argv[4] = {const_cast<char*>(emulator.program), nullptr, nullptr, nullptr};
        int argc = 1;
        if (emulator.runOption[0] != '\0')
            argv[argc++] = const_cast<char*>(emulator.runOption);
        argv[argc] = const_cast<char*>(program);
        execvp(emulator.program, argv);
        const int error = errno;
        (void)!write(pipeFds[1], &error, sizeof error);
        _exit(127);
    }
    close(pipeFds[1]);
    int error = 0;
    ssize_t n;
    do {
        n = read(pipeFds[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    close(pipeFds[0]);
    if (n > 0) {
        waitpid(child, nullptr, 0);
        return false;
    }
    return true;
}

} // namespace

bool OpenTerminalWindow(const char* program)
{
    if (program == nullptr || program[0] != '/' || setenv(kInTerminalWindowVariable, "1", 1) != 0)
        return false;
    constexpr size_t kCount = sizeof kEmulators / sizeof kEmulators[0];
    bool tried[kCount] = {};
    const auto tryEmulator = [&](size_t i) { return !tried[i] && (tried[i] = true, Start(kEmulators[i], program)); };
    // The system's choice, then the desktop's own, then any other.
    bool started = tryEmulator(0);
    for (size_t i = 1; i < kCount && !started; ++i) {
        if (kEmulators[i].desktop != nullptr && CurrentDesktopIs(kEmulators[i].desktop))
            started = tryEmulator(i);
    }
    for (size_t i = 1; i < kCount && !started; ++i)
        started = tryEmulator(i);
    if (!started)
        unsetenv(kInTerminalWindowVariable);
    return started;
}

} // namespace ktf::unseal
