/*
 * Writes texts to descriptors and reads key lines from a terminal. Open picks the controlling
 * terminal or falls back to standard input. AskHidden turns echo off around the prompt and the
 * read, and both read paths go through ReadLine, which takes one byte at a time and checks for a
 * stop before each.
 */
#include "terminal.h"

#include "posix/echo_off.h"
#include "posix/stop_signals.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ktf::unseal {

void WriteText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        // An interrupted write is retried; any other error, or a write of zero bytes, gives up on
        // the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

Terminal::~Terminal()
{
    if (owned_)
        close(input_);
}

bool Terminal::Open()
{
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0 && isatty(tty)) {
        input_ = output_ = tty;
        owned_ = true;
        return true;
    }
    if (tty >= 0)
        close(tty);
    if (isatty(STDIN_FILENO)) {
        input_ = STDIN_FILENO;
        // Prompts go to standard error when standard output is redirected.
        output_ = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDERR_FILENO;
        return true;
    }
    return false;
}

Terminal::Read Terminal::AskHidden(const char* prompt, char* line, size_t capacity, size_t& length)
{
    Read result = Read::End;
    {
        // Keys typed ahead of the prompt stay in the input. Without a terminal's settings the line is
        // read all the same.
        const EchoOff echo(input_, EchoOff::TypedAhead::Keep, EchoOff::LineEnd::Silent);
        Write(prompt);
        result = ReadLine(line, capacity, length);
    }
    // Written after the EchoOff scope has ended, so the terminal settings are already restored.
    Write("\n"); // the line end typed was not echoed
    return result;
}

Terminal::Read Terminal::ReadVisible(char* line, size_t capacity, size_t& length)
{
    return ReadLine(line, capacity, length);
}

Terminal::Read Terminal::ReadLine(char* line, size_t capacity, size_t& length)
{
    length = 0;
    bool overlong = false;
    bool ended = false;
    for (;;) {
        if (StopRequested())
            return Read::Interrupted;
        char c = 0;
        // One byte per read, so nothing past the line end is taken from the terminal.
        const ssize_t n = read(input_, &c, 1);
        if (n < 0 && errno == EINTR)
            continue; // a cancelling signal is seen at the top of the loop
        if (n <= 0) {
            // The result is End only when nothing at all was read; a last line without a line end
            // still counts as a line.
            ended = length == 0 && !overlong;
            break;
        }
        if (c == '\n')
            break;
        // One byte is kept for the terminator: with capacity 8, at most 7 characters are kept and
        // any more mark the line as overlong.
        if (length + 1 < capacity)
            line[length++] = c;
        else
            overlong = true;
    }
    line[length] = '\0';
    if (StopRequested())
        return Read::Interrupted;
    if (ended)
        return Read::End;
    return overlong ? Read::Overlong : Read::Line;
}

} // namespace ktf::unseal
