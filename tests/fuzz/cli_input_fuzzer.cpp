// Fuzzes what ktf reads from outside before any file is touched: its command line, the key text of a keys
// file or descriptor (through a pipe, never a file or the terminal) and of the environment, and the key
// rules every key passes. A command line that is understood is one that can run as read; keys that are
// taken keep the rules and are the first two lines as they stand; a refusal says why.
//
// Input: one byte choosing the reader, then its text. Command lines are split into words at zero bytes.
#include "command_line.h"
#include "key_rules.h"
#include "key_sources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace ktf::cli;

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The characters the key forms can type: letters, digits, space and the listed punctuation.
bool Typeable(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c != '\0' && std::strchr(" _+-%&#></?\\$@=*.", c) != nullptr);
}

bool KeepsRules(KeyKind kind, std::string_view key)
{
    const size_t limit = kind == KeyKind::TheoryPassword ? 16 : 22;
    return !key.empty() && key.size() <= limit &&
           std::all_of(key.begin(), key.end(), [](char c) { return Typeable(static_cast<unsigned char>(c)); });
}

void KeyRules(const std::string& text)
{
    for (const KeyKind kind : {KeyKind::TheoryPassword, KeyKind::Keyword}) {
        const std::string problem = KeyProblem(kind, text);
        Check(problem.empty() == KeepsRules(kind, text));
        // The cause goes to a terminal: printable text only, whatever the key held.
        for (const char c : problem)
            Check(c >= 0x20 && c < 0x7F);
    }
}

void CommandLine(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\0', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (text.empty())
        words.clear();
    const ParsedCommandLine parsed = ParseCommandLine(words);
    const Invocation& inv = parsed.invocation;

    // A request for help before "--" is answered whatever else the words hold.
    const auto stop = std::find(words.begin(), words.end(), "--");
    for (auto word = words.begin(); word != stop; ++word) {
        if (*word == "--help" || *word == "-h" || *word == "--version" || *word == "-V") {
            const bool version = *word == "--version" || *word == "-V";
            Check(parsed.error.empty() && inv.command == (version ? Command::Version : Command::Help));
            return;
        }
    }
    if (!parsed.error.empty() || inv.command == Command::Help || inv.command == Command::Version)
        return;

    // What is understood can run as read.
    Check(inv.level == 'F' || inv.level == '2' || inv.level == '3' || inv.level == '4');
    Check(!inv.files.empty());
    for (const std::string& file : inv.files)
        Check(std::find(words.begin(), words.end(), file) != words.end());
    switch (inv.keySource) {
    case KeySource::Descriptor:
        Check(inv.keyDescriptor >= 0 && inv.keyDescriptor <= (1 << 20));
        break;
    case KeySource::File:
        Check(!inv.keyFile.empty());
        break;
    case KeySource::Terminal:
    case KeySource::Environment:
        break;
    }
    if (inv.command == Command::Decrypt)
        Check(!inv.selfExtracting);
    const bool dash = std::find(inv.files.begin(), inv.files.end(), "-") != inv.files.end();
    Check(inv.filter == dash);
    if (inv.filter) {
        Check(inv.command != Command::Info && inv.files.size() == 1);
        Check(!inv.force && !inv.recursive && !inv.removeSource && !inv.selfExtracting);
        Check(!(inv.keySource == KeySource::Descriptor && inv.keyDescriptor == 0));
    }
}

// The keys as the first two lines of text give them, each without its line end and one CR before it, after
// a UTF-8 byte-order mark if the text starts with one.
bool ExpectedKeys(const std::string& input, Keys& keys)
{
    const std::string text = input.starts_with("\xEF\xBB\xBF") ? input.substr(3) : input;
    const size_t first = text.find('\n');
    if (first == std::string::npos || first + 1 >= text.size())
        return false;
    const size_t second = std::min(text.find('\n', first + 1), text.size());
    auto line = [&text](size_t from, size_t to) {
        std::string value = text.substr(from, to - from);
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        return value;
    };
    keys.theoryPassword = line(0, first);
    keys.keyword = line(first + 1, second);
    return true;
}

void KeyText(const std::string& text)
{
    Keys expected;
    const bool lines = ExpectedKeys(text, expected);
    Keys keys;
    std::string error;
    Check(KeysFromLines(text, "the keys file k", keys, error) == lines);
    if (lines)
        Check(keys.theoryPassword == expected.theoryPassword && keys.keyword == expected.keyword);
    else
        Check(!error.empty());

    // The same text from a descriptor, read up to the end of its second line.
    int ends[2];
    Check(pipe(ends) == 0);
    Check(write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    close(ends[1]);
    Invocation invocation;
    invocation.command = Command::Decrypt;
    invocation.keySource = KeySource::Descriptor;
    invocation.keyDescriptor = ends[0];
    keys = {};
    error.clear();
    const KeysOutcome outcome = ObtainKeys(invocation, keys, error);
    close(ends[0]);
    size_t secondEnd = text.find('\n');
    secondEnd = secondEnd == std::string::npos ? secondEnd : text.find('\n', secondEnd + 1);
    const bool withinLimit = std::min(secondEnd, text.size()) < 4096 || text.size() < 4096;
    const bool ready = lines && withinLimit && KeepsRules(KeyKind::TheoryPassword, expected.theoryPassword) &&
                       KeepsRules(KeyKind::Keyword, expected.keyword);
    Check((outcome == KeysOutcome::Ready) == ready);
    if (ready)
        Check(keys.theoryPassword == expected.theoryPassword && keys.keyword == expected.keyword);
    else
        Check(outcome == KeysOutcome::Refused && !error.empty());
}

void Environment(const std::string& text)
{
    const std::string password = text.substr(0, text.find('\n'));
    const std::string keyword = password.size() < text.size() ? text.substr(password.size() + 1) : std::string();
    setenv(kPasswordVariable, password.c_str(), 1);
    setenv(kKeywordVariable, keyword.c_str(), 1);
    Invocation invocation;
    invocation.keySource = KeySource::Environment;
    Keys keys;
    std::string error;
    const KeysOutcome outcome = ObtainKeys(invocation, keys, error);
    const std::string p = password.c_str();
    const std::string k = keyword.c_str();
    const bool ready = KeepsRules(KeyKind::TheoryPassword, p) && KeepsRules(KeyKind::Keyword, k);
    Check((outcome == KeysOutcome::Ready) == ready);
    if (ready)
        Check(keys.theoryPassword == p && keys.keyword == k);
    else
        Check(!error.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 8192)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        CommandLine(text);
        break;
    case 1:
        KeyText(text);
        break;
    case 2:
        Environment(text);
        break;
    default:
        KeyRules(text);
        break;
    }
    return 0;
}
