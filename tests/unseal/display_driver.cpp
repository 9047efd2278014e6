/*
 * Drives a program's dialogs through the xdotool command line, run via popen and std::system, and
 * starts the program with fork and exec inside its own folder. FirstLine reads one line of a
 * command's output, Quoted turns text into a single-quoted shell word, and the window helpers
 * build xdotool commands from both. Receiver owns the child: Wait polls it, and the destructor
 * kills and reaps it if Wait never saw it end.
 */
#include "display_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ktf::unseal::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string FirstLine(const std::string& command)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    // At most 255 bytes of the first line are read.
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    // pclose waits for the command to end, so the call blocks until then.
    pclose(pipe);
    std::string text = got ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string WaitForWindow(const char* title)
{
    // ^ and $ make the title pattern match exactly; --sync waits, timeout 30 caps the wait, and
    // empty output gives "".
    return FirstLine("timeout 30 xdotool search --sync --onlyvisible --name " + Quoted(std::string("^") + title + "$") +
                     " 2>/dev/null");
}

void TypeInto(const std::string& window, const std::string& keys)
{
    // The fixed pause lets the dialog finish starting before keys go to it.
    std::this_thread::sleep_for(600ms);
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window).c_str()), 0);
    if (!keys.empty()) {
        ASSERT_EQ(std::system(("xdotool type --delay 40 " + Quoted(keys)).c_str()), 0);
    }
}

void Press(const std::string& window, const char* key)
{
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " key " + key).c_str()), 0);
}

Receiver::Receiver(const fs::path& program)
{
    pid_ = fork();
    if (pid_ == 0) {
        // If chdir or exec fails, the child ends with code 127.
        if (chdir(program.parent_path().c_str()) == 0)
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

Receiver::~Receiver()
{
    // Skipped once Wait has reaped the child, since its pid may then belong to another process.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int Receiver::Wait()
{
    // 200 polls 100 ms apart give the 20 s limit.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            // A death by signal also gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(100ms);
    }
    return -1;
}

} // namespace ktf::unseal::test
