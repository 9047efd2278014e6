/*
 * Turns the words after the program name into an Invocation, or into a usage error. Parse first
 * scans every word before "--" for a help or version request. ReadCommand then takes the first
 * word as the command, and ReadWords sorts the rest into operands and options, handing options to
 * LongOption or ShortOptions, which take their values through Value. Check then applies the rules
 * that depend on the command and on all options together. Each step fails through Fail, which
 * stores the message in out_, and the first failure ends parsing, so error holds the first problem
 * found.
 */
#include "command_line.h"

#include "levels.h"
#include "sealed_format.h"

#include <cstdlib>

namespace ktf::cli {
namespace {

// The highest descriptor number taken for --keys-fd; larger numbers are surely typing mistakes.
constexpr long kMaxDescriptor = 1 << 20;

// Holds the reading position and what has been seen so far; one Parser reads one command line.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine Parse();

private:
    bool ReadCommand();
    bool ReadWords();
    bool LongOption(const std::string& word);
    bool ShortOptions(const std::string& word);
    bool Value(const std::string& option, bool attached, const std::string& attachedValue, std::string& value);
    bool Level(const std::string& value);
    bool KeyOption(KeySource source);
    // Runs after -o's value has been stored: an empty value such as "--output=" is refused, and so
    // is a second -o, tracked by outputGiven_.
    bool Output()
    {
        if (inv_.output.empty())
            return Fail("-o needs a file or folder name");
        if (outputGiven_)
            return Fail("-o is given once");
        outputGiven_ = true;
        return true;
    }
    bool Check();
    // Returns false so that a step can end with return Fail(...); since parsing stops at the first
    // false, error keeps the first message.
    bool Fail(std::string message)
    {
        out_.error = std::move(message);
        return false;
    }

    // A reference: the vector given to the constructor must outlive the Parser, as it does inside
    // ParseCommandLine.
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    ParsedCommandLine out_;
    // Must stay declared after out_, since members are built in declaration order and this
    // reference binds into out_.
    Invocation& inv_ = out_.invocation;
    bool stop_ = false; // --help or --version was read: the rest does not matter
    bool levelGiven_ = false;
    bool sfxGiven_ = false;
    bool outputGiven_ = false;
    // Counts --keys-fd, --keys-file and --keys-env, so that KeyOption can refuse a second one.
    int keyOptions_ = 0;
    // Counts every option word, long or a short cluster, so Check can refuse options for info.
    int optionCount_ = 0;
};

ParsedCommandLine Parser::Parse()
{
    // A request for help is answered whatever else the command line holds.
    for (const std::string& word : args_) {
        // Words after "--" are operands, so a file named "--help" there is not a request.
        if (word == "--")
            break;
        // Only whole words match here; a cluster such as "-qh" is caught later by ShortOptions.
        if (word == "--help" || word == "-h" || word == "--version" || word == "-V") {
            inv_.command = word == "--version" || word == "-V" ? Command::Version : Command::Help;
            return out_;
        }
    }
    // stop_ is checked after each step because ReadCommand and ReadWords both end early, without
    // error, once help or version is read, and Check must not then judge an unfinished command
    // line.
    if (ReadCommand() && !stop_ && ReadWords() && !stop_)
        Check();
    return out_;
}

bool Parser::ReadCommand()
{
    if (args_.empty())
        return Fail("no command given: use encrypt, decrypt or info");
    // The command must be the first word; next_ moves past it so that ReadWords starts at the
    // second.
    const std::string& word = args_[next_++];
    if (word == "encrypt")
        inv_.command = Command::Encrypt;
    else if (word == "decrypt")
        inv_.command = Command::Decrypt;
    else if (word == "info")
        inv_.command = Command::Info;
    else if (word == "--help" || word == "-h" || word == "help")
        stop_ = true, inv_.command = Command::Help;
    else if (word == "--version" || word == "-V")
        stop_ = true, inv_.command = Command::Version;
    else
        return Fail("unknown command '" + word + "': use encrypt, decrypt or info");
    return true;
}

bool Parser::ReadWords()
{
    bool optionsEnded = false;
    while (next_ < args_.size() && !stop_) {
        const std::string& word = args_[next_++];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            inv_.files.push_back(word);
        } else {
            ++optionCount_;
            // A second '-' selects the long form: "--level=3" goes to LongOption, "-fq" to
            // ShortOptions.
            if (!(word[1] == '-' ? LongOption(word) : ShortOptions(word)))
                return false;
        }
    }
    return true;
}

bool Parser::LongOption(const std::string& word)
{
    const size_t equals = word.find('=');
    // Example: "--level=3" has '=' at index 7, so name is "level" (5 characters from index 2) and
    // attachedValue is "3"; "--force" has no '=', so name is "force" and attached is false.
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const bool attached = equals != std::string::npos;
    const std::string attachedValue = attached ? word.substr(equals + 1) : std::string();
    // For options that take no value: "--force=yes" is refused rather than read as "--force".
    auto flag = [&](bool& target) {
        if (attached)
            return Fail("--" + name + " takes no value");
        target = true;
        return true;
    };
    std::string value;
    if (name == "help" || name == "version") {
        inv_.command = name == "help" ? Command::Help : Command::Version;
        stop_ = true;
        return true;
    }
    if (name == "force")
        return flag(inv_.force);
    if (name == "recursive")
        return flag(inv_.recursive);
    if (name == "quiet")
        return flag(inv_.quiet);
    if (name == "remove-source")
        return flag(inv_.removeSource);
    if (name == "level")
        return Value(word, attached, attachedValue, value) && Level(value);
    if (name == "output")
        return Value(word, attached, attachedValue, inv_.output) && Output();
    if (name == "sfx") {
        // A bare --sfx means the Windows stub; its system comes only from an attached value, never
        // from the next word.
        sfxGiven_ = inv_.selfExtracting = true;
        if (!attached || attachedValue == "windows")
            inv_.stub = StubKind::Windows;
        else if (attachedValue == "linux")
            inv_.stub = StubKind::Linux;
        else
            return Fail("--sfx takes windows or linux, not '" + attachedValue + "'");
        return true;
    }
    if (name == "keys-env") {
        // --keys-env takes no value; flag is used only for its refusal of an attached one.
        bool ignored = false;
        return flag(ignored) && KeyOption(KeySource::Environment);
    }
    if (name == "keys-file") {
        if (!Value(word, attached, attachedValue, inv_.keyFile))
            return false;
        if (inv_.keyFile.empty())
            return Fail("--keys-file needs a file name");
        return KeyOption(KeySource::File);
    }
    if (name == "keys-fd") {
        if (!Value(word, attached, attachedValue, value))
            return false;
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        // The checks refuse what strtol would let through: "3" gives 3, while "3x" (end not at the
        // string's end), "+3" and "-1" (a sign), an empty value and numbers above kMaxDescriptor
        // fail.
        if (value.empty() || *end != '\0' || value[0] == '-' || value[0] == '+' || number > kMaxDescriptor)
            return Fail("--keys-fd takes the number of an open descriptor, not '" + value + "'");
        inv_.keyDescriptor = static_cast<int>(number);
        return KeyOption(KeySource::Descriptor);
    }
    return Fail("unknown option --" + name);
}

bool Parser::ShortOptions(const std::string& word)
{
    // Each character after the '-' is one option, so "-fqr" sets three flags.
    for (size_t i = 1; i < word.size(); ++i) {
        switch (word[i]) {
        case 'f':
            inv_.force = true;
            break;
        case 'r':
            inv_.recursive = true;
            break;
        case 'q':
            inv_.quiet = true;
            break;
        // Help or version ends reading at once; any later characters of the cluster are not looked
        // at.
        case 'h':
        case 'V':
            inv_.command = word[i] == 'h' ? Command::Help : Command::Version;
            stop_ = true;
            return true;
        // -l and -o end the cluster: the rest of the word is their value if any remains, else the
        // next word, so "-fl3" sets force and level 3, while "-l3f" gives the value "3f" and
        // fails.
        case 'l': {
            std::string value;
            const bool attached = i + 1 < word.size();
            return Value("-l", attached, attached ? word.substr(i + 1) : std::string(), value) && Level(value);
        }
        case 'o': {
            const bool attached = i + 1 < word.size();
            return Value("-o", attached, attached ? word.substr(i + 1) : std::string(), inv_.output) && Output();
        }
        default:
            return Fail(std::string("unknown option -") + word[i]);
        }
    }
    return true;
}

bool Parser::Value(const std::string& option, bool attached, const std::string& attachedValue, std::string& value)
{
    if (attached) {
        value = attachedValue;
        return true;
    }
    // Without an attached value the next word is taken whatever it looks like, so "-o -f" names an
    // output called "-f".
    if (next_ >= args_.size())
        return Fail(option.substr(0, option.find('=')) + " needs a value");
    value = args_[next_++];
    return true;
}

bool Parser::Level(const std::string& value)
{
    // Set before the value is checked; Check uses it to refuse a level for decrypt outside the
    // filter form.
    levelGiven_ = true;
    // "4" is the sealed level and is not looked up by number; other values must be one character,
    // so "12" or "" fail without a lookup.
    if (value == "4") {
        inv_.level = sealed::kLevelSealed;
        return true;
    }
    const LevelRow* row = value.size() == 1 ? LevelByNumber(value[0] - '0') : nullptr;
    if (row == nullptr)
        return Fail("the level is 1, 2, 3 or 4, not '" + value + "'");
    inv_.level = row->code;
    return true;
}

bool Parser::KeyOption(KeySource source)
{
    // The source is stored even when a second key option then fails, but that failure ends
    // parsing.
    inv_.keySource = source;
    if (++keyOptions_ > 1)
        return Fail("give the keys one way only: --keys-fd, --keys-file or --keys-env");
    return true;
}

bool Parser::Check()
{
    // info takes no options at all, not even -q, because optionCount_ counts every option word.
    if (inv_.command == Command::Info) {
        if (optionCount_ > 0)
            return Fail("info takes file names only");
        if (inv_.files.empty())
            return Fail("info needs at least one file");
        for (const std::string& file : inv_.files) {
            if (file == "-")
                return Fail("info reads files, not standard input");
        }
        return true;
    }
    if (inv_.command == Command::Decrypt && sfxGiven_)
        return Fail("--sfx is for encrypt: decrypt takes self-extracting files as they are");
    if (inv_.files.empty())
        return Fail("no input file given");
    // Any "-" among the operands selects the filter form; the rules below then require it to be
    // alone.
    for (const std::string& file : inv_.files)
        inv_.filter = inv_.filter || file == "-";
    if (!inv_.filter) {
        if (inv_.command == Command::Decrypt && levelGiven_)
            return Fail("decrypt takes the level from each file's name; -l is for the filter form (-)");
        return true;
    }
    if (inv_.files.size() > 1)
        return Fail("- (standard input) must be the only input");
    if (inv_.force || inv_.recursive || inv_.removeSource || sfxGiven_ || outputGiven_)
        return Fail("-f, -r, -o, --remove-source and --sfx do not apply to the filter form (-)");
    if (inv_.keySource == KeySource::Descriptor && inv_.keyDescriptor == 0)
        return Fail("--keys-fd 0 is standard input, which the filter form reads as data");
    return true;
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    return Parser(args).Parse();
}

} // namespace ktf::cli
