/*
 * Saves the terminal's modes and clears ECHO while keeping canonical input and signals. The
 * destructor restores the saved modes only if the change succeeded.
 */
#include "posix/echo_off.h"

namespace ktf {

EchoOff::EchoOff(int fd, TypedAhead typedAhead, LineEnd lineEnd)
    : fd_(fd), when_(typedAhead == TypedAhead::Drop ? TCSAFLUSH : TCSANOW)
{
    if (fd_ < 0 || tcgetattr(fd_, &saved_) != 0)
        return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON | ISIG;
    if (lineEnd == LineEnd::Echoed)
        quiet.c_lflag |= ECHONL;
    active_ = tcsetattr(fd_, when_, &quiet) == 0;
}

EchoOff::~EchoOff()
{
    if (active_)
        tcsetattr(fd_, when_, &saved_);
}

} // namespace ktf
