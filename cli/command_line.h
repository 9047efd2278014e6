// The words ktf is started with, read into what to do. Reading checks every rule of the command line, so
// that a command that runs has nothing left to refuse about its form.
#pragma once

#include <string>
#include <vector>

namespace ktf::cli {

enum class Command { Encrypt, Decrypt, Info, Help, Version };
enum class KeySource { Terminal, Descriptor, File, Environment };
enum class StubKind { Windows, Linux };

struct Invocation {
    Command command = Command::Help;
    char level = '4'; // the engine's level code: 'F', '2', '3' or '4' (sealed)
    bool selfExtracting = false;
    StubKind stub = StubKind::Windows;
    KeySource keySource = KeySource::Terminal;
    int keyDescriptor = -1;
    std::string keyFile;
    bool force = false;
    bool removeSource = false;
    bool recursive = false;
    bool quiet = false;
    bool filter = false; // the one operand "-": standard input to standard output
    std::string output;  // -o: a folder for the outputs, or the output file of the one input; empty: beside
    std::vector<std::string> files;
};

struct ParsedCommandLine {
    Invocation invocation;
    std::string error; // a usage error, to be shown as it stands; empty when the words were understood
};

// args are the words after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace ktf::cli
