// The command line's forms, the keys file's lines and the progress line, without running a job.
#include "command_line.h"
#include "console.h"
#include "key_sources.h"

#include <gtest/gtest.h>

namespace ktf::cli {
namespace {

struct Accepted {
    std::vector<std::string> args;
    Command command;
    char level;
    bool force, recursive, quiet, removeSource, selfExtracting, filter;
    StubKind stub;
    KeySource keys;
    std::vector<std::string> files;
    std::string output = {};
};

TEST(CommandLine, AcceptedForms)
{
    using S = StubKind;
    using K = KeySource;
    // clang-format off
    const Accepted cases[] = {
        {{"encrypt", "a"}, Command::Encrypt, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {"a"}},
        {{"encrypt", "-frq", "-l1", "a", "b"}, Command::Encrypt, 'F', true, true, true, false, false, false, S::Windows, K::Terminal, {"a", "b"}},
        {{"encrypt", "--level=2", "--sfx", "--force", "a"}, Command::Encrypt, '2', true, false, false, false, true, false, S::Windows, K::Terminal, {"a"}},
        {{"encrypt", "a", "--sfx=linux", "--keys-file", "k", "--remove-source"}, Command::Encrypt, '4', false, false, false, true, true, false, S::Linux, K::File, {"a"}},
        {{"decrypt", "--keys-fd=3", "--", "-f", "--sfx"}, Command::Decrypt, '4', false, false, false, false, false, false, S::Windows, K::Descriptor, {"-f", "--sfx"}},
        {{"decrypt", "-l", "2", "--keys-env", "-q", "-"}, Command::Decrypt, '2', false, false, true, false, false, true, S::Windows, K::Environment, {"-"}},
        {{"encrypt", "-l", "4", "-"}, Command::Encrypt, '4', false, false, false, false, false, true, S::Windows, K::Terminal, {"-"}},
        {{"info", "a.KT3", "b.KTF.exe"}, Command::Info, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {"a.KT3", "b.KTF.exe"}},
        {{"encrypt", "--bogus", "--help"}, Command::Help, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {}},
        {{"--version", "whatever"}, Command::Version, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {}},
        {{"decrypt", "a.KT3", "-V"}, Command::Version, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {}},
        {{"-V"}, Command::Version, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {}},
        {{"encrypt", "-o", "out", "a"}, Command::Encrypt, '4', false, false, false, false, false, false, S::Windows, K::Terminal, {"a"}, "out"},
        {{"decrypt", "-qoout", "a.KT3"}, Command::Decrypt, '4', false, false, true, false, false, false, S::Windows, K::Terminal, {"a.KT3"}, "out"},
        {{"decrypt", "--output=o/", "-r", "d"}, Command::Decrypt, '4', false, true, false, false, false, false, S::Windows, K::Terminal, {"d"}, "o/"},
    };
    // clang-format on
    for (const Accepted& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
        ASSERT_EQ(parsed.error, "");
        const Invocation& i = parsed.invocation;
        EXPECT_EQ(i.command, c.command);
        EXPECT_EQ(i.level, c.level);
        EXPECT_EQ(std::make_tuple(i.force, i.recursive, i.quiet, i.removeSource, i.selfExtracting, i.filter),
                  std::make_tuple(c.force, c.recursive, c.quiet, c.removeSource, c.selfExtracting, c.filter));
        EXPECT_EQ(i.stub, c.stub);
        EXPECT_EQ(i.keySource, c.keys);
        EXPECT_EQ(i.files, c.files);
        EXPECT_EQ(i.output, c.output);
    }
}

TEST(CommandLine, RefusedForms)
{
    // The refusals a whole run shows are in the command tests; these are the finer points of the forms.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"encrypt", "--force=yes", "a"}, "--force takes no value"},
        {{"encrypt", "--sfx=mac", "a"}, "--sfx takes windows or linux, not 'mac'"},
        {{"encrypt", "--keys-fd", "-1", "a"}, "--keys-fd takes the number of an open descriptor, not '-1'"},
        {{"encrypt", "--keys-fd", "3x", "a"}, "not '3x'"},
        {{"encrypt", "--keys-file=", "a"}, "--keys-file needs a file name"},
        {{"encrypt", "--keys-env", "--keys-env", "a"}, "give the keys one way only"},
        {{"encrypt", "-x", "a"}, "unknown option -x"},
        {{"encrypt", "--keys-fd", "0", "-"}, "--keys-fd 0 is standard input"},
        {{"encrypt", "-r", "-"}, "do not apply to the filter form"},
        {{"encrypt", "-l", "5", "a"}, "the level is 1, 2, 3 or 4, not '5'"},
        {{"info"}, "info needs at least one file"},
        {{"info", "-"}, "info reads files, not standard input"},
        {{"encrypt", "-o", "x", "-"}, "do not apply to the filter form"},
        {{"encrypt", "-o", "x", "--output", "y", "a"}, "-o is given once"},
        {{"encrypt", "--output=", "a"}, "-o needs a file or folder name"},
    };
    for (const auto& [args, message] : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_NE(parsed.error.find(message), std::string::npos) << args[1] << ": " << parsed.error;
    }
}

TEST(KeysFile, FirstLineIsTheTheoryPasswordSecondTheKeyword)
{
    const std::tuple<std::string, bool, std::string, std::string> cases[] = {
        {"abc\nkey\n", true, "abc", "key"},
        {"abc\r\nkey\r\n", true, "abc", "key"},
        {"abc\nkey", true, "abc", "key"},
        {" a \n k \nmore\n", true, " a ", " k "},
        {"abc\n\n", true, "abc", ""},
        {"a\rb\nk\n", true, "a\rb", "k"},
        {"\xEF\xBB\xBF"
         "abc\r\nkey\r\n",
         true, "abc", "key"}, // a byte-order mark before the first line
        {"abc\n", false, "", ""},
        {"abc", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& [text, read, theory, keyword] : cases) {
        Keys keys;
        std::string error;
        EXPECT_EQ(KeysFromLines(text, "the keys file k", keys, error), read) << text;
        if (read) {
            EXPECT_EQ(keys.theoryPassword, theory);
            EXPECT_EQ(keys.keyword, keyword);
        } else {
            EXPECT_NE(error.find("the keys file k holds"), std::string::npos) << error;
        }
    }
}

TEST(ProgressLine, PercentBytesRateAndTheNameCutFromTheLeft)
{
    EXPECT_EQ(FormatProgress(5, 512, 0.1, "a.txt"), "  5%  512 B  a.txt");
    EXPECT_EQ(FormatProgress(100, 3 << 20, 2.0, "a.txt"), "100%  3.0 MiB  1.5 MiB/s  a.txt");
    EXPECT_EQ(FormatProgress(-1, 1536, 1.0, "standard input"), "      1.5 KiB  1.5 KiB/s  standard input");
    const std::string longName(60, 'n');
    EXPECT_EQ(FormatProgress(0, 0, 0, longName + "x"), "  0%  0 B  ..." + longName.substr(0, 36) + "x");
}

} // namespace
} // namespace ktf::cli
