// POSIX: the prompt goes to the controlling terminal, /dev/tty, whatever the standard streams are, and
// echo is turned off only for the line being typed.
#include "../terminal.h"

#include "../interrupts.h"
#include "../platform.h"
#include "posix/echo_off.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ktf::cli {
namespace {

// The longest line kept; more is read and dropped, so a long line still counts as one (and is refused
// by the key rules for its length).
constexpr size_t kMaxLine = 1024;

void WriteAll(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

class Terminal {
public:
    Terminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~Terminal()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

PromptResult AskSecret(const char* prompt, std::string& line, std::string& error)
{
    line.clear();
    const Terminal terminal;
    if (terminal.fd() < 0) {
        error = SystemErrorText(errno);
        return PromptResult::NoTerminal;
    }
    // Only what is typed after the prompt counts; the line end typed shows.
    const EchoOff echo(terminal.fd(), EchoOff::TypedAhead::Drop, EchoOff::LineEnd::Echoed);
    if (!echo.Active()) {
        error = "not a terminal";
        return PromptResult::NoTerminal;
    }
    WriteAll(terminal.fd(), prompt);
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t n = WaitReadable(terminal.fd()) ? read(terminal.fd(), &c, 1) : -1;
        if (Interrupted()) {
            WriteAll(terminal.fd(), "\n");
            return PromptResult::Interrupted;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = SystemErrorText(errno);
            return PromptResult::Failed;
        }
        if (n == 0) {
            WriteAll(terminal.fd(), "\n");
            return any ? PromptResult::Line : PromptResult::Ended;
        }
        any = true;
        if (c == '\n')
            break;
        if (line.size() < kMaxLine)
            line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return PromptResult::Line;
}

} // namespace ktf::cli
