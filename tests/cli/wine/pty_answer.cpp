// Runs a program on a pseudo-terminal and answers its prompts, as a person at a console would; prints
// everything the terminal showed. Exits with the program's status (124 when a prompt never came).
//
//   pty_answer [PROMPT ANSWER]... -- PROGRAM [ARGS...]
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string shown;

// Reads what the terminal shows for up to timeoutMs; false once it has closed.
bool ReadFor(int master, int timeoutMs)
{
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0)
        return true;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    shown.append(buffer, static_cast<size_t>(n));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> answers;
    int i = 1;
    for (; i + 1 < argc && std::strcmp(argv[i], "--") != 0; i += 2)
        answers.emplace_back(argv[i], argv[i + 1]);
    if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) {
        std::fprintf(stderr, "usage: pty_answer [PROMPT ANSWER]... -- PROGRAM [ARGS...]\n");
        return 2;
    }
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    int status = 0;
    size_t searched = 0;
    for (const auto& [prompt, answer] : answers) {
        bool found = false;
        for (int waited = 0; waited < 30000 && !found; waited += 50) {
            found = shown.find(prompt, searched) != std::string::npos;
            if (!found && !ReadFor(master, 50))
                break;
        }
        if (!found) {
            std::fwrite(shown.data(), 1, shown.size(), stdout);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 124;
        }
        searched = shown.find(prompt, searched) + prompt.size();
        usleep(200000); // the program turns echo off after showing its prompt
        const std::string typed = answer + "\r";
        if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            return 1;
    }
    while (ReadFor(master, 100)) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            while (ReadFor(master, 100) && shown.size() < (1u << 20)) {
            }
            std::fwrite(shown.data(), 1, shown.size(), stdout);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
    }
    waitpid(pid, &status, 0);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
