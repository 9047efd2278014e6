/*
 * Runs a program on a pseudo-terminal made by forkpty, or with no terminal at all, and lets a test
 * read its output, type into it and collect its exit code. The child side goes through Exec: an
 * optional chroot, then the working folder, then execve with only the launch's arguments and
 * environment. In the parent, ReadSome appends whatever the master side offers to output_, with CR
 * LF folded to LF. WaitFor searches output_ from the seen_ cursor, while Wait and WaitFor both
 * reap the child and set exited_, which the destructor checks before killing. Every wait is
 * bounded by kPatience.
 */
#include "terminal_session.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ktf::unseal::test {
namespace {

using namespace std::chrono_literals;
// One limit for every wait in this file, so a hung program fails a test after 20 seconds instead
// of blocking it.
constexpr auto kPatience = 20s;

// In the child: enters the chroot and the working folder, then runs the program; never returns.
[[noreturn]] void Exec(const Launch& launch)
{
    // The chroot comes before chdir, so workingDir is resolved inside the new root; exit code 125
    // marks a failed setup step, distinct from 127 for a failed execve.
    if (!launch.chrootDir.empty() && chroot(launch.chrootDir.c_str()) != 0)
        _exit(125);
    if (chdir(launch.workingDir.c_str()) != 0)
        _exit(125);
    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The environment comes only from launch.environment, so nothing from the test process leaks
    // into the program, such as a display.
    std::vector<char*> envp;
    for (const std::string& variable : launch.environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    execve(launch.program.c_str(), argv.data(), envp.data());
    _exit(127);
}

int ExitCode(int status)
{
    // A signal maps to 128 plus its number: SIGKILL (9) gives 137 and SIGINT (2) gives 130, as a
    // shell reports them.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits for pid up to the patience; the exit code, or -1 after killing it.
int WaitForExit(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return ExitCode(status);
        std::this_thread::sleep_for(20ms);
    }
    // Past the deadline the child is killed and then reaped, so no zombie outlives the call.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

} // namespace

TerminalSession::TerminalSession(const Launch& launch)
{
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ < 0)
        throw std::runtime_error("forkpty failed");
    // forkpty returns 0 in the child, whose standard streams are already the terminal's slave
    // side; Exec never returns.
    if (pid_ == 0)
        Exec(launch);
}

TerminalSession::~TerminalSession()
{
    // A child already reaped by Wait or WaitFor is not signalled or waited for again.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        close(master_);
}

bool TerminalSession::ReadSome(int timeoutMs)
{
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return false; // EIO once the program has ended and closed the terminal
    // The terminal ends lines with CR LF; keep them as the program wrote them. A CR alone (the progress
    // line rewriting itself) stays.
    const size_t from = output_.empty() ? 0 : output_.size() - 1;
    output_.append(buffer, static_cast<size_t>(n));
    // After an erase, at points at the LF that followed, so the search goes on from there without
    // skipping the next pair.
    for (size_t at = output_.find("\r\n", from); at != std::string::npos; at = output_.find("\r\n", at))
        output_.erase(at, 1);
    return true;
}

bool TerminalSession::WaitFor(const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        // Searching from seen_ means a text must appear anew, so the same prompt shown twice in a
        // row needs two separate showings to satisfy two waits.
        const size_t at = output_.find(text, seen_);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Nothing arrived within 100 ms, so check whether the program has ended; a running program
        // just loops until the deadline.
        if (!ReadSome(100)) {
            int status = 0;
            if (exited_ || waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // Drain what the ended program left in the terminal, then give the text one last
                // search.
                while (ReadSome(0)) {
                }
                return output_.find(text, seen_) != std::string::npos;
            }
        }
    }
}

void TerminalSession::Type(const std::string& bytes)
{
    // A short or failed write throws rather than leaving keys half typed.
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot type into the terminal");
}

bool TerminalSession::WaitUntilWriting()
{
    // /proc/PID/syscall starts with the number of the system call the process waits in (1: write).
    const std::string path = "/proc/" + std::to_string(pid_) + "/syscall";
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status(path);
        std::string number;
        // An unreadable file means the process is gone, so there is nothing to wait for.
        if (!(status >> number))
            return false;
        if (number == "1")
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

int TerminalSession::Wait()
{
    // Keep reading, so that a program writing its last lines never blocks on a full terminal.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            while (ReadSome(0)) {
            }
            return ExitCode(status);
        }
        // Reading while waiting keeps the terminal's buffer from filling.
        ReadSome(20);
    }
    // exited_ stays false here, so the destructor kills and reaps the program.
    return -1;
}

int RunWithoutTerminal(const Launch& launch, std::string& standardError)
{
    int errors[2];
    if (pipe(errors) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        // setsid puts the child in a new session with no controlling terminal, so the program
        // cannot reach the test's terminal.
        setsid();
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        Exec(launch);
    }
    // The parent closes its copy of the write end, so the read loop below sees end of file once
    // the child's side is closed.
    close(errors[1]);
    const int code = WaitForExit(pid);
    char buffer[4096];
    ssize_t n;
    while ((n = read(errors[0], buffer, sizeof buffer)) > 0)
        standardError.append(buffer, static_cast<size_t>(n));
    close(errors[0]);
    return code;
}

} // namespace ktf::unseal::test
