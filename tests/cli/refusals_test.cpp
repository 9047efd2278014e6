// Every command that fails: its exit status, a message that names the file or the option and the cause,
// and a folder left exactly as it was (no output, nothing else, the input unchanged).
#include "command_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace ktf_test {
namespace {

struct FailingCommand {
    std::string name;
    std::function<void(const fs::path&, std::vector<std::string>&)> setup; // may fill in the arguments
    std::vector<std::string> args;
    std::map<std::string, std::string> env; // the keys, when not the good ones
    int status;
    std::string message;
    bool terminalOutput = false;
};

// report.txt, the input of most cases.
void Plain(const fs::path& dir, std::vector<std::string>&)
{
    WriteAll(dir / "report.txt", PatternText(5000, 1));
}

// report.txt and its encrypted file at level, whose name replaces "{enc}" in the arguments.
void WithEncryptedAt(const std::string& level, const fs::path& dir, std::vector<std::string>& args)
{
    WriteAll(dir / "report.txt", PatternText(5000, 1));
    KtfRun run;
    run.args = {"encrypt", "--keys-env", "-l", level, "report.txt"};
    run.folder = dir;
    run.env = {{"KEYTWINE_PASSWORD", kTheory}, {"KEYTWINE_KEYWORD", kKeyword}, {"KTF_SEAL_COST", "1,8"}};
    const KtfResult made = RunKtf(run);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string name = fs::path(made.out.substr(0, made.out.find('\n'))).filename().string();
    std::replace(args.begin(), args.end(), std::string("{enc}"), name);
}

void WithEncrypted(const fs::path& dir, std::vector<std::string>& args)
{
    WithEncryptedAt("3", dir, args);
}

void WithSealed(const fs::path& dir, std::vector<std::string>& args)
{
    WithEncryptedAt("4", dir, args);
}

// A sealed file cut short by its last byte, the original gone.
void WithCutSealed(const fs::path& dir, std::vector<std::string>& args)
{
    WithSealed(dir, args);
    fs::remove(dir / "report.txt");
    const fs::path sealed = dir / args.back();
    fs::resize_file(sealed, fs::file_size(sealed) - 1);
}

const std::map<std::string, std::string> kGoodKeys = {{"KEYTWINE_PASSWORD", kTheory}, {"KEYTWINE_KEYWORD", kKeyword}};

std::map<std::string, std::string> Keys(const std::string& theory, const std::string& keyword)
{
    return {{"KEYTWINE_PASSWORD", theory}, {"KEYTWINE_KEYWORD", keyword}};
}

class Refusals : public CommandTest {};

TEST_F(Refusals, FailingCommandsLeaveTheFolderAsItWas)
{
    const std::string env = "--keys-env";
    // clang-format off
    const std::vector<FailingCommand> cases = {
        // The command line.
        {"no command", Plain, {}, kGoodKeys, 2, "no command given"},
        {"unknown command", Plain, {"scramble", "report.txt"}, kGoodKeys, 2, "unknown command 'scramble'"},
        {"unknown option", Plain, {"encrypt", env, "--bogus", "report.txt"}, kGoodKeys, 2, "unknown option --bogus"},
        {"level out of range", Plain, {"encrypt", env, "-l", "5", "report.txt"}, kGoodKeys, 2, "1, 2, 3 or 4, not '5'"},
        {"level without value", Plain, {"encrypt", env, "report.txt", "-l"}, kGoodKeys, 2, "-l needs a value"},
        {"sfx for decrypt", Plain, {"decrypt", env, "--sfx", "report.txt"}, kGoodKeys, 2, "--sfx is for encrypt"},
        {"level for decrypt of files", Plain, {"decrypt", env, "-l", "2", "x.KT2"}, kGoodKeys, 2, "takes the level from each file's name"},
        {"no input", Plain, {"encrypt", env}, kGoodKeys, 2, "no input file"},
        {"filter with force", Plain, {"encrypt", env, "-f", "-"}, kGoodKeys, 2, "do not apply to the filter form"},
        {"filter with files", Plain, {"encrypt", env, "-", "report.txt"}, kGoodKeys, 2, "must be the only input"},
        {"two key sources", Plain, {"encrypt", env, "--keys-file", "k", "report.txt"}, kGoodKeys, 2, "one way only"},
        {"info with options", Plain, {"info", "-f", "report.txt"}, kGoodKeys, 2, "file names only"},
        {"filter to a terminal", Plain, {"encrypt", env, "-"}, kGoodKeys, 2, "standard output is a terminal", true},
        // The keys, checked before any file is touched.
        {"theory password too long", Plain, {"encrypt", env, "report.txt"}, Keys("abcdefghijklmnopq", "k"), 2, "the theory password has 17 characters; it may have 1 to 16"},
        {"keyword too long", Plain, {"encrypt", env, "report.txt"}, Keys("a", std::string(23, 'k')), 2, "the encryption keyword has 23 characters; it may have 1 to 22"},
        {"empty keyword", Plain, {"encrypt", env, "report.txt"}, Keys("a", ""), 2, "the encryption keyword is empty"},
        {"character the forms cannot type", Plain, {"encrypt", env, "report.txt"}, Keys("abc!", "k"), 2, "the theory password has a character at position 4 that"},
        {"non-ASCII character", Plain, {"encrypt", env, "report.txt"}, Keys("a", "k\xC3\xA9y"), 2, "the encryption keyword has a character at position 2 that"},
        {"unset variable", Plain, {"encrypt", env, "report.txt"}, {}, 2, "KEYTWINE_PASSWORD is not set"},
        {"keys file missing", Plain, {"encrypt", "--keys-file", "nokeys", "report.txt"}, {}, 2, "the keys file nokeys cannot be opened: No such file"},
        {"descriptor not open", Plain, {"encrypt", "--keys-fd", "7", "report.txt"}, {}, 2, "descriptor 7 cannot be read: Bad file descriptor"},
        {"no terminal to ask on", Plain, {"encrypt", "report.txt"}, {}, 2, "no terminal to ask for the keys on"},
        // The files.
        {"missing input", Plain, {"encrypt", env, "absent.txt"}, kGoodKeys, 1, "absent.txt: No such file or directory"},
        {"folder without -r", Plain, {"encrypt", env, "."}, kGoodKeys, 1, ".: is a folder (-r walks folders)"},
        {"already at the level", WithEncrypted, {"encrypt", env, "-l", "3", "{enc}"}, kGoodKeys, 1, "is already encrypted at level 3 (its name ends in .KT3)"},
        // An existing output is told before the keys are asked (there are none to ask for here).
        {"output exists", WithEncrypted, {"encrypt", "-l", "3", "--remove-source", "report.txt"}, {}, 1, "already exists (-f replaces it)"},
        {"restored file exists", WithEncrypted, {"decrypt", "{enc}"}, {}, 1, "report.txt: already exists (-f replaces it)"},
        {"-o file for several inputs", Plain, {"encrypt", env, "-o", "out", "report.txt", "report.txt"}, kGoodKeys, 2, "out: is no folder; -o names a file only for a single input"},
        {"removing a source whose keys cannot be checked", WithEncrypted, {"decrypt", "--remove-source", "{enc}"}, {}, 2, "at level 3 no check of the keys is possible"},
        // Level 4.
        {"sealed file, wrong keys", WithSealed, {"decrypt", env, "{enc}"}, Keys(kTheory, "other"), 1, "wrong keys, or the file is damaged"},
        {"sealed file cut short", WithCutSealed, {"decrypt", env, "{enc}"}, kGoodKeys, 1, "the file is damaged"},
        {"sealed file's content exists", WithSealed, {"decrypt", env, "--remove-source", "{enc}"}, kGoodKeys, 1, "report.txt: already exists (-f replaces it)"},
        {"already sealed", WithSealed, {"encrypt", env, "{enc}"}, kGoodKeys, 1, "is already encrypted at level 4 (its name ends in .KT4)"},
        {"seal cost out of the limits", Plain, {"encrypt", env, "report.txt"}, {{"KTF_SEAL_COST", "1,4"}}, 2, "KTF_SEAL_COST is '1,4'"},
        {"newer sealed format",
         [](const fs::path& dir, std::vector<std::string>&) { WriteAll(dir / "x.bin", std::string("KT4SEAL\x1A\x09") + std::string(60, '\0')); },
         {"decrypt", env, "x.bin"}, kGoodKeys, 1, "x.bin: is sealed in format version 9"},
        {"named sealed but not", [](const fs::path& dir, std::vector<std::string>&) { WriteAll(dir / "x.KT4", "just text"); },
         {"info", "x.KT4"}, kGoodKeys, 1, "x.KT4: is not a sealed file"},
        {"named sealed self-extracting but not", [](const fs::path& dir, std::vector<std::string>&) { WriteAll(dir / "x.KT4.exe", "MZ just text"); },
         {"decrypt", env, "x.KT4.exe"}, kGoodKeys, 1, "x.KT4.exe: is not a sealed file"},
        {"not an encrypted name", Plain, {"decrypt", env, "report.txt"}, kGoodKeys, 1, "report.txt: is not an encrypted file"},
        {"self-extracting file too short",
         [](const fs::path& dir, std::vector<std::string>&) { WriteAll(dir / "short.KT3.exe", PatternText(282980, 2)); },
         {"decrypt", env, "short.KT3.exe"}, kGoodKeys, 1, "short.KT3.exe: is 282980 bytes long, too short"},
        {"name restoring to no file name",
         [](const fs::path& dir, std::vector<std::string>&) { WriteAll(dir / "..KT3", "x"); },
         {"decrypt", env, "..KT3"}, kGoodKeys, 1, "restores to '.', which is no usable file name"},
        {"not a regular file",
         [](const fs::path& dir, std::vector<std::string>&) { mkfifo((dir / "pipe").c_str(), 0600); },
         {"encrypt", env, "pipe"}, kGoodKeys, 1, "pipe: is not a regular file"},
        {"link to nothing",
         [](const fs::path& dir, std::vector<std::string>&) { fs::create_symlink("absent", dir / "dangling"); },
         {"encrypt", env, "dangling"}, kGoodKeys, 1, "dangling: is a symbolic link to nothing"},
        {"info of a plain file", Plain, {"info", "report.txt"}, kGoodKeys, 1, "report.txt: is not an encrypted file"},
    };
    // clang-format on
    int index = 0;
    for (FailingCommand c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        c.setup(folder, c.args);
        const Snapshot before = TakeSnapshot(folder);

        KtfRun run;
        run.args = c.args;
        run.folder = folder;
        run.env = c.env;
        run.terminalOutput = c.terminalOutput;
        const KtfResult result = RunKtf(run);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out.find_first_not_of("\r\n"), std::string::npos) << "no output path or data: " << result.out;
        EXPECT_EQ(TakeSnapshot(folder), before);
    }
}

} // namespace
} // namespace ktf_test
