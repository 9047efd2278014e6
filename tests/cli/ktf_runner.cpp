#include "ktf_runner.h"

#include "test_files.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ktf_test {
namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    return {fds[0], fds[1]};
}

// A pipe, or a pseudo-terminal whose slave end is the child's side.
Pipe MakeChannel(bool terminal)
{
    if (!terminal)
        return MakePipe();
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty");
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    return {master, slave};
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
};

Child Spawn(const KtfRun& run, bool withInput)
{
    Pipe in = MakePipe();
    Pipe out = MakeChannel(run.terminalOutput);
    Pipe err = MakeChannel(run.terminalError);
    Pipe extra;
    if (run.descriptor3) {
        extra = MakePipe();
        if (write(extra.write, run.descriptor3->data(), run.descriptor3->size()) !=
            static_cast<ssize_t>(run.descriptor3->size()))
            throw std::runtime_error("descriptor 3");
        CloseFd(extra.write);
    }
    const std::string program = (run.program.empty() ? KtfProgram() : run.program).string();
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), run.args.begin(), run.args.end());
    std::vector<std::string> envStrings{"PATH=/usr/bin:/bin", "LC_ALL=C"};
    for (const char* keep : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(keep))
            envStrings.push_back(std::string(keep) + "=" + value);
    }
    for (const auto& [name, value] : run.env)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string folder = run.folder.empty() ? fs::current_path().string() : run.folder.string();

    const pid_t pid = fork();
    if (pid == 0) {
        setsid(); // no controlling terminal: ktf cannot ask for keys
        dup2(in.read, 0);
        dup2(out.write, 1);
        dup2(err.write, 2);
        if (run.descriptor3)
            dup2(extra.read, 3);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    CloseFd(in.read);
    CloseFd(out.write);
    CloseFd(err.write);
    CloseFd(extra.read);
    if (!withInput)
        CloseFd(in.write);
    return {pid, in.write, out.read, err.read};
}

// Reads what the child writes (and feeds it input) until both outputs end; a pseudo-terminal ends with EIO.
KtfResult Collect(Child child, const std::string& input)
{
    KtfResult result;
    size_t fed = 0;
    if (child.in >= 0)
        fcntl(child.in, F_SETFL, O_NONBLOCK);
    while (child.out >= 0 || child.err >= 0) {
        pollfd fds[3];
        int count = 0;
        for (int fd : {child.out, child.err})
            if (fd >= 0)
                fds[count++] = {fd, POLLIN, 0};
        if (child.in >= 0)
            fds[count++] = {child.in, POLLOUT, 0};
        if (poll(fds, static_cast<nfds_t>(count), -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == child.in) {
                const ssize_t n = write(child.in, input.data() + fed, input.size() - fed);
                if (n > 0)
                    fed += static_cast<size_t>(n);
                if (n < 0 || fed == input.size())
                    CloseFd(child.in);
                continue;
            }
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            std::string& sink = fds[i].fd == child.out ? result.out : result.err;
            if (n > 0) {
                sink.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                CloseFd(fds[i].fd == child.out ? child.out : child.err);
            }
        }
        if (child.in >= 0 && fed == input.size())
            CloseFd(child.in);
    }
    CloseFd(child.in);
    int status = 0;
    waitpid(child.pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace

fs::path KtfProgram()
{
    return KTF_PROGRAM;
}

KtfResult RunKtf(const KtfRun& run)
{
    signal(SIGPIPE, SIG_IGN);
    return Collect(Spawn(run, true), run.input);
}

Started Start(const KtfRun& run)
{
    const Child child = Spawn(run, false);
    return {child.pid, child.out, child.err};
}

KtfResult Finish(Started started)
{
    return Collect(Child{started.pid, -1, started.outFd, started.errFd}, {});
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string PatternText(size_t size, uint32_t seed)
{
    const std::vector<uint8_t> bytes = PatternBytes(size, seed);
    return {bytes.begin(), bytes.end()};
}

std::string KeyLines(const std::string& theory, const std::string& keyword)
{
    return theory + "\n" + keyword + "\n";
}

} // namespace ktf_test
