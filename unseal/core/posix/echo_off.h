// Echo turned off on a terminal for as long as the object lives, for asking a key: shared by ktf and the
// decryptor's terminal. The line stays canonical and the signal keys keep working.
#pragma once

#include <termios.h>

namespace ktf {

class EchoOff {
public:
    enum class TypedAhead {
        Keep, // what was typed before the prompt stays in the input
        Drop, // it is discarded, so that only what is typed after the prompt counts
    };
    enum class LineEnd {
        Silent, // the caller moves to the next line itself
        Echoed, // the terminal shows the line end typed
    };

    EchoOff(int fd, TypedAhead typedAhead, LineEnd lineEnd);
    ~EchoOff();
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    // False when fd is no terminal or its echo could not be turned off.
    bool Active() const { return active_; }

private:
    int fd_;
    int when_;
    termios saved_{};
    bool active_ = false;
};

} // namespace ktf
