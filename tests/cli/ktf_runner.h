// Runs the built ktf as a script would: arguments, standard input, environment and an extra descriptor,
// in a session of its own without a controlling terminal unless the run gives it one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ktf_test {

namespace fs = std::filesystem;

struct KtfRun {
    std::vector<std::string> args;
    std::string input;                      // standard input
    std::map<std::string, std::string> env; // added to a minimal environment
    std::optional<std::string> descriptor3; // text readable on descriptor 3
    fs::path folder;                        // working folder (default: the test's)
    fs::path program;                       // default: the built ktf
    bool terminalOutput = false;            // standard output on a pseudo-terminal
    bool terminalError = false;             // standard error on a pseudo-terminal
};

struct KtfResult {
    int status = -1;
    std::string out; // standard output (or what the pseudo-terminal showed)
    std::string err; // standard error (or what the pseudo-terminal showed)
};

fs::path KtfProgram();
KtfResult RunKtf(const KtfRun& run);

// Starts ktf without waiting; Finish collects it. For interruption tests.
struct Started {
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
};
Started Start(const KtfRun& run);
KtfResult Finish(Started started);

// Bytes of a file, and a file written from bytes.
std::string ReadAll(const fs::path& path);
void WriteAll(const fs::path& path, const std::string& bytes);
// The shared test pattern (test_files.h) as text.
std::string PatternText(size_t size, uint32_t seed);

// Keys as a keys file holds them.
std::string KeyLines(const std::string& theory, const std::string& keyword);

} // namespace ktf_test
