// The terminal the decryptor asks its keys on: the controlling terminal, or standard input when that is a
// terminal and the controlling one cannot be opened (a chroot without /dev). Keys are read without echo.
#pragma once

#include <cstddef>

namespace ktf::unseal {

// Writes all of text to the descriptor; errors are ignored (there is nowhere else to report them).
void WriteText(int fd, const char* text);

class Terminal {
public:
    Terminal() = default;
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // False when the program has no terminal.
    bool Open();

    void Write(const char* text) const { WriteText(output_, text); }

    enum class Read {
        Line,        // a line was read (without its line end)
        Overlong,    // a line longer than the buffer: its rest was read and dropped
        End,         // end of the input (Ctrl-D on an empty line, or the terminal went away)
        Interrupted, // a cancelling signal arrived (Ctrl-C)
    };
    // Shows prompt and reads one line without echoing it into line[0..capacity), zero-terminated; length
    // receives its length. The echo is off before the prompt shows, so that nothing typed after it shows.
    Read AskHidden(const char* prompt, char* line, size_t capacity, size_t& length);
    // Reads one line as typed (with echo), for "press Enter".
    Read ReadVisible(char* line, size_t capacity, size_t& length);

private:
    Read ReadLine(char* line, size_t capacity, size_t& length);

    int input_ = -1;
    int output_ = -1;
    bool owned_ = false; // input_ and output_ are the opened controlling terminal
};

} // namespace ktf::unseal
