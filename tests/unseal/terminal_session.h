// Test helper: runs a program on a pseudo-terminal as a receiver would in a terminal, optionally inside a
// chroot, with a clean environment (no display), and lets a test read what it shows and type into it.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ktf::unseal::test {

struct Launch {
    std::filesystem::path program;      // as the process sees it (inside the chroot when there is one)
    std::filesystem::path workingDir;   // likewise
    std::filesystem::path chrootDir;    // empty: no chroot
    std::vector<std::string> arguments; // after the program name
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "TERM=dumb", "LANG=C.UTF-8"};
};

class TerminalSession {
public:
    explicit TerminalSession(const Launch& launch);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Waits up to 20 s until text has been shown after the point the previous successful wait reached.
    bool WaitFor(const std::string& text);
    // Types bytes as keys (a line needs its "\n"; "\x03" is Ctrl-C, "\x04" Ctrl-D).
    void Type(const std::string& bytes);
    // Waits up to 20 s until the program is blocked writing (output held by Ctrl-S, "\x13"); false if it
    // ended or never wrote.
    bool WaitUntilWriting();
    // The exit code once the program has ended within 20 s (128 + the signal if one ended it); -1 if it did
    // not end, and it is then killed.
    int Wait();
    // Everything the program has shown so far, its line ends as the program wrote them.
    const std::string& Output() const { return output_; }

private:
    bool ReadSome(int timeoutMs);

    pid_t pid_ = -1;
    int master_ = -1;
    bool exited_ = false;
    std::string output_;
    size_t seen_ = 0;
};

// Runs a program without any terminal (in a new session, standard input from /dev/null) and collects its
// standard error; returns the exit code, -1 if it did not end within 20 s.
int RunWithoutTerminal(const Launch& launch, std::string& standardError);

} // namespace ktf::unseal::test
