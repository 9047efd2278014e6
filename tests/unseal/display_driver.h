// Test helper: drives a receiver's dialogs on the virtual display a test runs on (xdotool), and runs the
// receiver as its own process in its own folder.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace ktf::unseal::test {

// A shell command's standard output's first line.
std::string FirstLine(const std::string& command);
// text quoted for the shell.
std::string Quoted(const std::string& text);
// The id of the visible window with exactly this title, waiting for it up to 30 s; "" if none came.
std::string WaitForWindow(const char* title);
// Focuses the window, waits for its start-up tick to put the focus into box 1, then types the keys.
void TypeInto(const std::string& window, const std::string& keys);
void Press(const std::string& window, const char* key);

// A program running as its own process in its own folder.
class Receiver {
public:
    explicit Receiver(const std::filesystem::path& program);
    ~Receiver();
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    // The exit code once the process has ended within 20 s; -1 if it did not.
    int Wait();

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

} // namespace ktf::unseal::test
