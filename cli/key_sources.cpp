/*
 * Gets the theory password and keyword from the source the invocation names. The terminal path
 * asks for each key and checks it as it is typed. A descriptor, a file or the environment is read
 * whole and then checked by CheckBoth. Descriptor and file text is capped by ReadKeyText and split
 * into two lines by KeysFromLines.
 */
#include "key_sources.h"

#include "key_rules.h"
#include "platform.h"
#include "terminal.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace ktf::cli {
namespace {

// Two key lines are far shorter; a source that gives more before its second line end is not a keys file.
constexpr size_t kMaxKeyText = 4096;
// Times a key is asked for on the terminal before ktf gives up.
constexpr int kAttempts = 3;

// Reads until the second line ends, the input ends or kMaxKeyText bytes were read.
bool ReadKeyText(int descriptor, std::string& text, std::string& error)
{
    text.clear();
    char buffer[512];
    int lineEnds = 0;
    // Stops once two line ends have been seen, so bytes after the keyword are read only as far as
    // the chunk that held the second one.
    while (lineEnds < 2 && text.size() < kMaxKeyText) {
        const int64_t n = ReadDescriptor(descriptor, buffer, sizeof buffer, error);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        for (int64_t i = 0; i < n; ++i)
            lineEnds += buffer[i] == '\n' ? 1 : 0;
        text.append(buffer, static_cast<size_t>(n));
    }
    // Reaching the cap without two line ends is refused: 5000 bytes with no line end stop after
    // eight 512-byte reads, at 4096, and fail here. A source that ends sooner is passed on for
    // KeysFromLines to judge.
    if (lineEnds < 2 && text.size() >= kMaxKeyText) {
        error = "more than " + std::to_string(kMaxKeyText) + " bytes before the end of the second line";
        return false;
    }
    return true;
}

std::string CheckBoth(const Keys& keys)
{
    // The theory password is checked first; when both keys are wrong, only its problem is told.
    std::string problem = KeyProblem(KeyKind::TheoryPassword, keys.theoryPassword);
    if (problem.empty())
        problem = KeyProblem(KeyKind::Keyword, keys.keyword);
    return problem;
}

// Tells why a typed key was not taken before it is asked again; after the last attempt the caller tells it.
void TellRetry(int attempt, const std::string& problem)
{
    // Printed only for attempts before the last: of three failed attempts, the first two problems
    // go to stderr here and the third is returned in error.
    if (attempt + 1 < kAttempts)
        std::fprintf(stderr, "ktf: %s\n", problem.c_str());
}

// Asks for one key until it keeps the rules (and, when confirming, is typed the same twice), three times
// at most.
KeysOutcome AskKey(KeyKind kind, bool confirm, std::string& key, std::string& error)
{
    const std::string name = KeyName(kind);
    const char* prompt = kind == KeyKind::TheoryPassword ? "Theory password: " : "Encryption keyword: ";
    const std::string again = "Type the " + name + " again: ";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string typed, repeated;
        PromptResult result = AskSecret(prompt, typed, error);
        if (result == PromptResult::Line) {
            const std::string problem = KeyProblem(kind, typed);
            if (!problem.empty()) {
                error = problem;
                TellRetry(attempt, error);
                continue;
            }
            if (confirm)
                result = AskSecret(again.c_str(), repeated, error);
            // When the repeat is not a Line, such as an interruption, it falls through to the
            // switch and is handled like a first answer.
            if (result == PromptResult::Line && confirm && repeated != typed) {
                error = "the two " + name + "s typed differ";
                TellRetry(attempt, error);
                continue;
            }
        }
        switch (result) {
        case PromptResult::Line:
            key = typed;
            return KeysOutcome::Ready;
        case PromptResult::Interrupted:
            return KeysOutcome::Interrupted;
        case PromptResult::NoTerminal:
            error = "no terminal to ask for the keys on (" + error +
                    "); give them with --keys-fd, --keys-file or --keys-env";
            return KeysOutcome::Refused;
        case PromptResult::Ended:
            error = "no " + name + " was typed";
            return KeysOutcome::Refused;
        case PromptResult::Failed:
            error = "the terminal could not be read: " + error;
            return KeysOutcome::Refused;
        }
    }
    // All three attempts failed; error holds the last problem, which TellRetry did not print.
    return KeysOutcome::Refused;
}

KeysOutcome FromTerminal(bool confirm, Keys& keys, std::string& error)
{
    // The keyword is asked for only once the theory password is ready; a refusal or interruption
    // on the first key ends it.
    const KeysOutcome theory = AskKey(KeyKind::TheoryPassword, confirm, keys.theoryPassword, error);
    if (theory != KeysOutcome::Ready)
        return theory;
    return AskKey(KeyKind::Keyword, confirm, keys.keyword, error);
}

bool FromDescriptor(int descriptor, const std::string& origin, Keys& keys, std::string& error)
{
    std::string text;
    if (!ReadKeyText(descriptor, text, error)) {
        error = origin + " cannot be read: " + error;
        return false;
    }
    return KeysFromLines(text, origin, keys, error);
}

bool FromFile(const std::string& path, Keys& keys, std::string& error)
{
    const std::string origin = "the keys file " + path;
    const int descriptor = OpenDescriptor(path, error);
    if (descriptor < 0) {
        error = origin + " cannot be opened: " + error;
        return false;
    }
    // As for a private key: others who may read the file have the keys.
    if (const int permissions = DescriptorPermissions(descriptor); permissions >= 0 && (permissions & 044) != 0) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(permissions) & 0777u);
        std::fprintf(stderr, "ktf: warning: %s may be read by others (mode %s); chmod 600 keeps it to you\n",
                     origin.c_str(), mode);
    }
    const bool read = FromDescriptor(descriptor, origin, keys, error);
    CloseDescriptor(descriptor);
    return read;
}

bool FromEnvironment(Keys& keys, std::string& error)
{
    for (const char* variable : {kPasswordVariable, kKeywordVariable}) {
        const char* value = std::getenv(variable);
        if (value == nullptr) {
            error = std::string(variable) + " is not set";
            return false;
        }
        (variable == kPasswordVariable ? keys.theoryPassword : keys.keyword) = value;
    }
    return true;
}

} // namespace

bool KeysFromLines(const std::string& input, const std::string& origin, Keys& keys, std::string& error)
{
    // Editors on Windows start a UTF-8 text with a byte-order mark, which is no part of the password.
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    // Only a mark at the very start is dropped; an input shorter than three bytes cannot match it.
    const std::string text = input.compare(0, 3, kByteOrderMark) == 0 ? input.substr(3) : input;
    const size_t firstEnd = text.find('\n');
    // At least one byte must follow the first line end: "pw\n" holds one line, while "pw\nkw" with
    // no final line end is taken.
    if (text.empty() || firstEnd == std::string::npos || firstEnd + 1 >= text.size()) {
        error = origin + " holds " + (text.empty() ? "nothing" : "one line") +
                ": the theory password goes on its first line and the keyword on its second";
        return false;
    }
    const size_t secondEnd = text.find('\n', firstEnd + 1);
    auto line = [](std::string value) {
        // Drops one carriage return, so CR LF lines work; anything else, spaces included, stays
        // part of the key.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        return value;
    };
    keys.theoryPassword = line(text.substr(0, firstEnd));
    keys.keyword =
        line(text.substr(firstEnd + 1, secondEnd == std::string::npos ? secondEnd : secondEnd - firstEnd - 1));
    return true;
}

KeysOutcome ObtainKeys(const Invocation& invocation, Keys& keys, std::string& error)
{
    bool read = true;
    switch (invocation.keySource) {
    case KeySource::Terminal:
        // Only encrypt asks for each key twice. Terminal keys are checked while they are asked
        // for, so this path skips CheckBoth.
        return FromTerminal(invocation.command == Command::Encrypt, keys, error);
    case KeySource::Descriptor:
        read = FromDescriptor(invocation.keyDescriptor, "descriptor " + std::to_string(invocation.keyDescriptor), keys,
                              error);
        break;
    case KeySource::File:
        read = FromFile(invocation.keyFile, keys, error);
        break;
    case KeySource::Environment:
        read = FromEnvironment(keys, error);
        break;
    }
    // The rules are checked only once a source was read; a read failure keeps its own error.
    if (read)
        error = CheckBoth(keys);
    return read && error.empty() ? KeysOutcome::Ready : KeysOutcome::Refused;
}

} // namespace ktf::cli
