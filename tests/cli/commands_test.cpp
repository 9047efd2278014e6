// ktf's commands on real files: round trips at every level, self-extracting outputs, -f, --remove-source,
// -r, several inputs, the filter form against files, the key sources, info, and long paths.
#include "cipher_params.h"
#include "command_fixture.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf_test {
namespace {

// The outputs below are laid out as the stub's bytes up to kStubSize, then a name block, then the
// payload from kPayloadOffset on; both are cast to size_t for comparisons with string sizes and
// offsets.
constexpr size_t kStubSize = static_cast<size_t>(ktf::kStubSize);
constexpr size_t kPayloadOffset = static_cast<size_t>(ktf::kPayloadOffset);

// The levels round-tripped here; level 4 has its own test at the end.
const char* const kLevels[] = {"1", "2", "3"};

// Any level other than "1" or "2" gets ".KT3".
std::string Extension(const std::string& level)
{
    return level == "1" ? ".KTF" : level == "2" ? ".KT2" : ".KT3";
}

// The Linux stub lies beside the ktf program, the Windows one in its windows subfolder; both have
// the same file name.
fs::path StubFile(bool windows)
{
    return KtfProgram().parent_path() / (windows ? "windows/ktfunseal.exe" : "ktfunseal.exe");
}

// Every line, the last included, ends in "\n", as ktf prints its paths; an empty list gives "".
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Sets both access and modification time to the same whole second; flags 0 follows a link.
void SetWriteTime(const fs::path& path, time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Only the seconds are compared, matching the whole seconds SetWriteTime writes.
time_t WriteTime(const fs::path& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtim.tv_sec;
}

class Commands : public CommandTest {};

TEST_F(Commands, EncryptAndDecryptBesideTheInputAtEveryLevel)
{
    // EXPECT_TRUE on == is used for this content below so a failure does not print both
    // 300001-byte strings.
    const std::string source = PatternText(300001, 3); // several slices
    for (const std::string level : kLevels) {
        SCOPED_TRACE(level);
        const fs::path folder = dir_ / level;
        fs::create_directories(folder);
        WriteAll(folder / "Report2004.txt", source);
        // A fixed write time, which the output and then the restored file must both carry.
        SetWriteTime(folder / "Report2004.txt", 1079346030);

        const KtfResult encrypted = Ktf({"encrypt", "-l", level, level + "/Report2004.txt"});
        ASSERT_EQ(encrypted.status, 0) << encrypted.err;
        // ktf prints the output path relative to its working folder dir_, followed by one line end
        // that is cut off here.
        const fs::path output = dir_ / encrypted.out.substr(0, encrypted.out.size() - 1);
        EXPECT_EQ(encrypted.out, fs::relative(output, dir_).string() + "\n");
        EXPECT_EQ(output.parent_path(), folder);
        EXPECT_EQ(output.extension(), Extension(level));
        // The output's name is exactly four characters longer than the input's, and at these
        // levels the output is exactly as long as the input.
        EXPECT_EQ(output.filename().string().size(), std::string("Report2004.txt").size() + 4);
        EXPECT_EQ(fs::file_size(output), source.size());
        EXPECT_EQ(WriteTime(output), 1079346030);

        // With the input gone, the file read back next can only be the one decrypt wrote.
        fs::remove(folder / "Report2004.txt");
        const KtfResult decrypted = Ktf({"decrypt", fs::relative(output, dir_).string()});
        ASSERT_EQ(decrypted.status, 0) << decrypted.err;
        EXPECT_EQ(decrypted.out, level + "/Report2004.txt\n");
        EXPECT_TRUE(ReadAll(folder / "Report2004.txt") == source);
        EXPECT_EQ(WriteTime(folder / "Report2004.txt"), 1079346030);
        // Decrypt keeps the encrypted file beside the restored one.
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"Report2004.txt", output.filename().string()}));
    }
}

TEST_F(Commands, SelfExtractingOutputsAreTheStubTheNameBlockAndThePlainPayload)
{
    const std::string source = PatternText(7000, 4);
    WriteAll(dir_ / "plain.txt", source);
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(windows ? "for Windows" : "for Linux");
        // When a stub file is absent, no self-extracting output is expected, only the error.
        if (!fs::exists(StubFile(windows))) {
            // A build without the cross compiler has no Windows stub: ktf says so and makes nothing.
            const KtfResult missing = Ktf({"encrypt", "--sfx", "-l", "3", "plain.txt"});
            EXPECT_EQ(missing.status, 1);
            EXPECT_NE(missing.err.find("the self-extracting stub is missing"), std::string::npos) << missing.err;
            continue;
        }
        for (const std::string level : kLevels) {
            SCOPED_TRACE(level);
            // One folder per level and target, such as "3l" or "3w", so outputs of earlier rounds
            // never meet.
            const fs::path folder = dir_ / (level + (windows ? "w" : "l"));
            fs::create_directories(folder);
            WriteAll(folder / "Report2004.txt", source);
            // The plain output is made first: its name and bytes are what the self-extracting file
            // must carry.
            const std::string plain = Encrypt(folder, "Report2004.txt", level);
            const KtfResult made =
                Ktf({"encrypt", windows ? "--sfx" : "--sfx=linux", "-l", level, folder.string() + "/Report2004.txt"});
            ASSERT_EQ(made.status, 0) << made.err;
            const fs::path sfx = made.out.substr(0, made.out.size() - 1);
            // The self-extracting file is named as the plain output plus ".exe" and is made
            // executable for its owner.
            EXPECT_EQ(sfx.filename().string(), plain + ".exe");
            EXPECT_TRUE((fs::status(sfx).permissions() & fs::perms::owner_exec) != fs::perms::none);

            const std::string bytes = ReadAll(sfx);
            ASSERT_EQ(bytes.size(), kPayloadOffset + source.size());
            EXPECT_EQ(bytes.substr(0, kStubSize), ReadAll(StubFile(windows)));
            // The 256-byte block holds the name plus ".exe", one NUL, then '0' characters: for an
            // 18-character plain name that is 22 + 1 + 233 = 256 bytes.
            const std::string block = bytes.substr(kStubSize, 256);
            EXPECT_EQ(block, plain + ".exe" + std::string(1, '\0') + std::string(255 - plain.size() - 4, '0'));
            // The payload after the block is byte for byte the plain encrypted file.
            EXPECT_EQ(bytes.substr(kPayloadOffset), ReadAll(folder / plain));

            fs::remove(folder / "Report2004.txt");
            // Decrypting the self-extracting file restores the input's original name in the same
            // folder.
            const KtfResult restored = Ktf({"decrypt", sfx.string()});
            ASSERT_EQ(restored.status, 0) << restored.err;
            EXPECT_TRUE(ReadAll(folder / "Report2004.txt") == source);
        }
    }
}

TEST_F(Commands, ForceReplacesAnExistingOutputButNeverTheInput)
{
    WriteAll(dir_ / "a.txt", "first");
    const std::string output = Encrypt(dir_, "a.txt");
    WriteAll(dir_ / "a.txt", "second content");
    // With -f the existing output is replaced; its size shows the new content went in.
    const KtfResult forced = Ktf({"encrypt", "-f", "-l", "3", "a.txt"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(fs::file_size(dir_ / output), std::string("second content").size());

    // An output name that is another name of the input itself.
    fs::remove(dir_ / output);
    // The output name now points at the input's own data, so replacing it would destroy the input.
    fs::create_hard_link(dir_ / "a.txt", dir_ / output);
    const KtfResult refused = Ktf({"encrypt", "-f", "-l", "3", "a.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(output + ": is the input itself, which is never replaced"), std::string::npos)
        << refused.err;
    // The refusal leaves the input's bytes as they were.
    EXPECT_EQ(ReadAll(dir_ / "a.txt"), "second content");
}

TEST_F(Commands, RemoveSourceTakesTheInputOnceItsOutputIsInPlaceButNeverALink)
{
    WriteAll(dir_ / "a.txt", "some bytes");
    const KtfResult encrypted = Ktf({"encrypt", "-l", "3", "--remove-source", "a.txt"});
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const std::string output = encrypted.out.substr(0, encrypted.out.size() - 1);
    // --remove-source leaves only the output.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{output});

    // Decryption at these levels cannot tell a wrong key: it never removes, and is refused before the keys.
    const KtfResult refused = Ktf({"decrypt", "--remove-source", output}, true);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "ktf: --remove-source is refused for " + output +
                               ": at level 3 no check of the keys is possible, and a wrong key would destroy the "
                               "only copy; decrypt, check the result, then remove the encrypted file\n");
    const KtfResult decrypted = Ktf({"decrypt", output});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    // Decrypt keeps the encrypted file, so it is removed by hand here.
    fs::remove(dir_ / output);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ReadAll(dir_ / "a.txt"), "some bytes");

    fs::create_directories(dir_ / "elsewhere");
    fs::rename(dir_ / "a.txt", dir_ / "elsewhere/a.txt");
    // A relative link inside dir_ to the moved file.
    fs::create_symlink("elsewhere/a.txt", dir_ / "link.txt");
    // Encryption goes through the link to its target, yet the link is neither removed nor
    // replaced, and the run ends with status 1.
    const KtfResult linked = Ktf({"encrypt", "--remove-source", "-l", "3", "link.txt"});
    EXPECT_EQ(linked.status, 1);
    EXPECT_NE(linked.err.find("link.txt: not removed, as it is a symbolic link"), std::string::npos) << linked.err;
    ASSERT_EQ(linked.out.empty(), false);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
    EXPECT_EQ(ReadAll(dir_ / "elsewhere/a.txt"), "some bytes");
    // The output holds as many bytes as the link's target.
    EXPECT_EQ(fs::file_size(dir_ / linked.out.substr(0, linked.out.size() - 1)), std::string("some bytes").size());
}

TEST_F(Commands, SeveralInputsAreIndependent)
{
    WriteAll(dir_ / "a.txt", "aaa");
    WriteAll(dir_ / "b.txt", "bbb");
    // The missing file sits between two good ones, so the run must go on past its error.
    const KtfResult result = Ktf({"encrypt", "a.txt", "missing.txt", "b.txt"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("missing.txt: No such file or directory"), std::string::npos) << result.err;
    // Two paths printed, and four names in the folder: both inputs, kept without --remove-source,
    // and their two outputs.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;
    EXPECT_EQ(Names(dir_).size(), 4u);
}

TEST_F(Commands, RecursiveWalksTakeWhatTheCommandIsForAndLeaveLinksAlone)
{
    fs::create_directories(dir_ / "top/sub/deeper");
    WriteAll(dir_ / "top/a.txt", "A");
    WriteAll(dir_ / "top/sub/b.bin", PatternText(2000, 5));
    WriteAll(dir_ / "top/sub/deeper/d", "D");
    // A file with an encrypted file's extension, which the encrypting walk must leave alone.
    WriteAll(dir_ / "top/sub/c.KT3", "already at level 3");
    fs::create_directories(dir_ / "top/.ktf-a1b2c3"); // a user's own folder of that name is walked too
    WriteAll(dir_ / "top/.ktf-a1b2c3/own", "O");
    // A link inside the walked tree, which is expected to stay a link to the same target.
    fs::create_symlink("a.txt", dir_ / "top/link");
    const Snapshot original = TakeSnapshot(dir_ / "top");

    const KtfResult encrypted = Ktf({"encrypt", "-r", "--remove-source", "-l", "3", "top"});
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    // Four outputs: a.txt, b.bin, d and the file in the user's .ktf- folder.
    EXPECT_EQ(std::count(encrypted.out.begin(), encrypted.out.end(), '\n'), 4) << encrypted.out;
    const Snapshot walked = TakeSnapshot(dir_ / "top");
    EXPECT_EQ(walked.at("sub/c.KT3"), "already at level 3");
    EXPECT_EQ(walked.at("link"), "-> a.txt");
    // With --remove-source each of the four inputs is gone afterwards.
    EXPECT_EQ(walked.count("a.txt") + walked.count("sub/b.bin") + walked.count("sub/deeper/d") +
                  walked.count(".ktf-a1b2c3/own"),
              0u);

    // c.KT3 is taken too now: it has an encrypted file's name; its "restored" name is kept apart.
    fs::rename(dir_ / "top/sub/c.KT3", dir_ / "c.KT3");
    const KtfResult decrypted = Ktf({"decrypt", "-r", "top"});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    // Decrypt keeps the encrypted files, so they are removed here before the tree is compared.
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "top")) {
        if (entry.path().extension() == ".KT3")
            fs::remove(entry.path());
    }
    fs::rename(dir_ / "c.KT3", dir_ / "top/sub/c.KT3");
    // The whole tree, with bytes, folders and link, is as before the two walks.
    EXPECT_EQ(TakeSnapshot(dir_ / "top"), original);
}

// While ktf waits for the keys (here from a pipe), a walked folder and a walked file are replaced by
// links leading out of the tree, to files of the same names. Neither link is followed.
TEST_F(Commands, LinksSwappedInAfterTheWalkAreNotFollowed)
{
    fs::create_directories(dir_ / "top/shared/sub");
    fs::create_directories(dir_ / "victim");
    WriteAll(dir_ / "top/shared/sub/x.txt", "walked x");
    WriteAll(dir_ / "top/a.txt", "walked a");
    WriteAll(dir_ / "top/b.txt", "walked b");
    WriteAll(dir_ / "victim/x.txt", "victim x");
    WriteAll(dir_ / "victim/a.txt", "victim a");
    // Opening a FIFO blocks until both ends are open, which lets the test act while ktf waits.
    ASSERT_EQ(mkfifo((dir_ / "keys").c_str(), 0600), 0);

    KtfRun run;
    run.args = {"encrypt", "-r", "--remove-source", "--keys-file", "keys", "top"};
    run.folder = dir_;
    // Start returns while ktf runs; Finish collects its result.
    const Started started = Start(run);
    // The keys file is opened only after the walk.
    const int keys = open((dir_ / "keys").c_str(), O_WRONLY);
    ASSERT_GE(keys, 0);
    fs::rename(dir_ / "top/shared/sub", dir_ / "moved");
    // The walked folder is now a link out of the tree, to a folder holding a file of the same
    // name.
    fs::create_symlink("../../victim", dir_ / "top/shared/sub");
    fs::rename(dir_ / "top/a.txt", dir_ / "moved-a.txt");
    fs::create_symlink("../victim/a.txt", dir_ / "top/a.txt");
    const std::string lines = KeyLines(kTheory, kKeyword);
    // Writing the keys lets ktf go on, with both swaps already in place.
    ASSERT_EQ(write(keys, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(keys);
    const KtfResult result = Finish(started);

    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find("top/shared/sub/x.txt: changed since its folder was walked"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("top/a.txt: changed since its folder was walked"), std::string::npos) << result.err;
    // Nothing was written to or taken from the folder the links lead to.
    EXPECT_EQ(TakeSnapshot(dir_ / "victim"), (Snapshot{{"a.txt", "victim a"}, {"x.txt", "victim x"}}));
    EXPECT_EQ(ReadAll(dir_ / "moved/x.txt"), "walked x");
    // The file nothing happened to was encrypted as usual.
    EXPECT_FALSE(fs::exists(dir_ / "top/b.txt"));
    // Only b.txt, the file left in place, was encrypted.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
}

TEST_F(Commands, OutputOptionNamesTheFileOrTheFolderOfTheOutputs)
{
    for (const std::string level : {"3", "4"}) {
        SCOPED_TRACE("level " + level);
        const fs::path root = dir_ / ("l" + level);
        fs::create_directories(root / "source");
        fs::create_directories(root / "out");
        WriteAll(root / "source/a.txt", "aaa");
        WriteAll(root / "source/b.txt", "bbb");
        // Owner read and execute only: no output or removal can happen in the source folder; write
        // permission is given back at the end of each round so its entries can be removed.
        fs::permissions(root / "source", fs::perms::owner_read | fs::perms::owner_exec);
        const Snapshot source = TakeSnapshot(root / "source");
        // Paths given to ktf are relative to dir_, its working folder.
        const std::string at = "l" + level + "/";

        // A folder of outputs beside a read-only source folder.
        const KtfResult encrypted =
            Ktf({"encrypt", "-l", level, "-q", "-o", at + "out", at + "source/a.txt", at + "source/b.txt"});
        EXPECT_EQ(encrypted.status, 0) << encrypted.err;
        const std::vector<std::string> outputs = Names(root / "out");
        ASSERT_EQ(outputs.size(), 2u);
        // Level 4's random names need not sort as their inputs do.
        const std::string first = at + "out/" + outputs[0], second = at + "out/" + outputs[1];
        EXPECT_TRUE(encrypted.out == Lines({first, second}) || encrypted.out == Lines({second, first}))
            << encrypted.out;
        // The source folder, files and bytes, is left as it was.
        EXPECT_EQ(TakeSnapshot(root / "source"), source);

        // One input onto a file of any name, and back; the content's own name goes into a folder.
        const std::string back = at + "back.txt";
        // The --output= spelling of -o, naming a file.
        const KtfResult decrypted = Ktf({"decrypt", "-q", "--output=" + back, at + "out/" + outputs[0]});
        EXPECT_EQ(decrypted.status, 0) << decrypted.err;
        EXPECT_EQ(decrypted.out, back + "\n");
        const std::string content = ReadAll(root / "back.txt");
        // outputs[0] may come from either input, as their names need not sort as the inputs do.
        EXPECT_TRUE(content == "aaa" || content == "bbb") << content;
        // Without -f, an existing file named by -o stops decryption with status 1.
        const KtfResult again = Ktf({"decrypt", "-q", "-o", back, at + "out/" + outputs[0]}, true);
        EXPECT_EQ(again.status, 1);
        EXPECT_NE(again.err.find("back.txt: already exists"), std::string::npos) << again.err;
        fs::create_directories(root / "restored");
        // An existing folder given to -o receives the output under its own restored name; with -f
        // a second run replaces it instead of adding one.
        const KtfResult restored = Ktf({"decrypt", "-q", "-o", at + "restored", at + "out/" + outputs[0]});
        EXPECT_EQ(restored.status, 0) << restored.err;
        EXPECT_EQ(Names(root / "restored").size(), 1u);
        const KtfResult replaced = Ktf({"decrypt", "-q", "-f", "-o", at + "restored", at + "out/" + outputs[0]});
        EXPECT_EQ(replaced.status, 0) << replaced.err;
        EXPECT_EQ(Names(root / "restored").size(), 1u);
        fs::permissions(root / "source", fs::perms::owner_all);
    }
}

TEST_F(Commands, AFailedWriteOfTheOutputPathsIsAnError)
{
    WriteAll(dir_ / "a.txt", "a");
    for (const std::string command : {"encrypt --keys-env a.txt", "--help", "-V"}) {
        SCOPED_TRACE(command);
        // Keyed({}) gives the keys environment; the program and arguments are then replaced by a
        // shell command.
        KtfRun run = Keyed({});
        run.program = "/bin/sh";
        // /dev/full fails every write with "No space left on device"; the shell sends ktf's
        // standard output there.
        run.args = {"-c", KtfProgram().string() + " " + command + " >/dev/full"};
        const KtfResult result = RunKtf(run);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    }
}

TEST_F(Commands, TheFilterFormIsTheFilesPayload)
{
    // 1 << 20 bytes, that is 1048576.
    const std::string source = PatternText(1 << 20, 6);
    WriteAll(dir_ / "data.bin", source);
    for (const std::string level : kLevels) {
        SCOPED_TRACE(level);
        const std::string output = Encrypt(dir_, "data.bin", level);
        // "-" makes ktf read standard input and write standard output.
        KtfRun run = Keyed({"encrypt", "-l", level, "-"});
        run.input = source;
        const KtfResult encrypted = RunKtf(run);
        ASSERT_EQ(encrypted.status, 0) << encrypted.err;
        // The stream's bytes are the bytes of the file Encrypt made at the same level.
        EXPECT_TRUE(encrypted.out == ReadAll(dir_ / output));

        // Only the command word changes; --keys-env stays in place after it.
        run.args[0] = "decrypt";
        run.input = encrypted.out;
        const KtfResult decrypted = RunKtf(run);
        ASSERT_EQ(decrypted.status, 0) << decrypted.err;
        EXPECT_TRUE(decrypted.out == source);
        fs::remove(dir_ / output);
    }
}

TEST_F(Commands, EveryKeySourceGivesTheSameKeys)
{
    WriteAll(dir_ / "a.txt", PatternText(3000, 7));
    // Leading and trailing spaces and shell characters, which each key source must pass on
    // unchanged.
    const std::string theory = " a b ", keyword = "\\ $@=*.";
    std::vector<std::string> outputs;
    const std::vector<std::pair<std::string, std::string>> sources = {
        {"--keys-env", ""}, {"--keys-file", "lf"}, {"--keys-file", "crlf"}, {"--keys-fd", "3"}};
    WriteAll(dir_ / "lf", theory + "\n" + keyword + "\nthird line is ignored\n");
    // The same keys with CRLF line ends must give the same keys as the LF file.
    WriteAll(dir_ / "crlf", theory + "\r\n" + keyword + "\r\n");
    for (const auto& [option, value] : sources) {
        SCOPED_TRACE(option + " " + value);
        KtfRun run;
        run.args = {"encrypt", "-f", "-l", "3", option};
        if (!value.empty())
            run.args.push_back(value);
        run.args.push_back("a.txt");
        run.folder = dir_;
        // Every run gets both the environment and descriptor 3; only the option in use decides
        // which source is read.
        run.env = {{"KEYTWINE_PASSWORD", theory}, {"KEYTWINE_KEYWORD", keyword}};
        // Descriptor 3's text ends after the keyword without a line end.
        run.descriptor3 = theory + "\n" + keyword; // no line end after the keyword
        const KtfResult result = RunKtf(run);
        ASSERT_EQ(result.status, 0) << result.err;
        outputs.push_back(ReadAll(dir_ / result.out.substr(0, result.out.size() - 1)));
    }
    // All four key sources produced the same encrypted bytes.
    for (const std::string& output : outputs)
        EXPECT_TRUE(output == outputs[0]);

    // A keys file others may read works, with a warning; one kept to its owner draws none.
    for (const bool shared : {true, false}) {
        // Owner, group and others read give mode 0444, the mode the warning names; owner read
        // alone draws no warning.
        fs::permissions(dir_ / "lf", shared ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                                            : fs::perms::owner_read);
        KtfRun run;
        // No -l here, so these runs use the default level, with keys only from the file.
        run.args = {"encrypt", "-f", "--keys-file", "lf", "a.txt"};
        run.folder = dir_;
        const KtfResult result = RunKtf(run);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err.find("warning: the keys file lf may be read by others (mode 0444)") != std::string::npos,
                  shared)
            << result.err;
    }

    // The same keys with one character more in the keyword make another file.
    KtfRun other;
    other.args = {"encrypt", "-f", "-l", "3", "--keys-env", "a.txt"};
    other.folder = dir_;
    // One character more in the keyword than in the runs above.
    other.env = {{"KEYTWINE_PASSWORD", theory}, {"KEYTWINE_KEYWORD", keyword + "x"}};
    const KtfResult result = RunKtf(other);
    ASSERT_EQ(result.status, 0) << result.err;
    // Compared with the file made by the first key source.
    EXPECT_FALSE(ReadAll(dir_ / result.out.substr(0, result.out.size() - 1)) == outputs[0]);
}

TEST_F(Commands, InfoTellsKindLevelAndRestoredNameWithoutKeys)
{
    WriteAll(dir_ / "notes.md", "n");
    const std::string plain = Encrypt(dir_, "notes.md", "2");
    // Encrypt with selfExtracting true adds --sfx=linux, so this is a Linux self-extracting file.
    const std::string sfx = Encrypt(dir_, "notes.md", "1", true);
    // Renamed, the self-extracting file still restores the name its name block holds.
    fs::rename(dir_ / sfx, dir_ / "renamed.KTF.EXE");
    // info runs without --keys-env.
    const KtfResult result = Ktf({"info", plain, "renamed.KTF.EXE"}, true);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              Lines({plain + ": encrypted file, level 2 (.KT2), restores to notes.md",
                     "renamed.KTF.EXE: self-extracting file for Linux, level 1 (.KTF), restores to notes.md"}));
}

TEST_F(Commands, InfoNamesTheFileDecryptWritesWhenTheNameBlockIsDamaged)
{
    WriteAll(dir_ / "notes.md", "n");
    // Its name is "abcdefgh.KTF.exe", 16 characters.
    fs::rename(dir_ / Encrypt(dir_, "notes.md", "1", true), dir_ / "abcdefgh.KTF.exe");
    fs::remove(dir_ / "notes.md");
    // A blank name block: the name comes from the own file's name less its last 8 bytes.
    {
        // Every byte from the stub's end to the payload's start is set to NUL, wiping the whole
        // name block.
        std::fstream file(dir_ / "abcdefgh.KTF.exe", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(kStubSize));
        file.write(std::string(kPayloadOffset - kStubSize, '\0').data(),
                   static_cast<std::streamsize>(kPayloadOffset - kStubSize));
    }
    const KtfResult info = Ktf({"info", "abcdefgh.KTF.exe"}, true);
    ASSERT_EQ(info.status, 0) << info.err;
    const std::string marker = "restores to ";
    // Per the comment above, "abcdefgh.KTF.exe" less its last 8 characters, ".KTF.exe", gives
    // "abcdefgh".
    const size_t at = info.out.rfind(marker);
    ASSERT_NE(at, std::string::npos) << info.out;
    // "restores to NAME (from its own name: ...)"
    const size_t start = at + marker.size();
    // The name runs from after the marker to the next space or line end.
    const std::string predicted = info.out.substr(start, info.out.find_first_of(" \n", start) - start);

    const KtfResult decrypted = Ktf({"decrypt", "abcdefgh.KTF.exe"});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    EXPECT_EQ(predicted.size(), 8u);
    // decrypt wrote the content under the very name info gave.
    EXPECT_EQ(ReadAll(dir_ / predicted), "n");
}

// Names holding terminal control bytes: shown escaped, and never restored as they are.
TEST_F(Commands, ControlBytesInNamesAreShownEscapedAndNeverRestored)
{
    // The name holds ESC and BEL.
    const std::string name = "a\x1b]0;owned\x07.txt";
    // The folder name holds ESC too.
    fs::create_directories(dir_ / "d\x1b[2J");
    WriteAll(dir_ / "d\x1b[2J" / name, "n");
    const std::string plain = Encrypt(dir_ / "d\x1b[2J", name, "2");
    const std::string sfx = Encrypt(dir_ / "d\x1b[2J", name, "1", true);
    // The plain output is moved into dir_ for the runs below.
    fs::rename(dir_ / "d\x1b[2J" / plain, dir_ / plain);
    // Its own name holds the control bytes too; renamed, the name comes from its new own name.
    fs::rename(dir_ / "d\x1b[2J" / sfx, dir_ / "x.KTF.exe");
    // Only ESC and BEL are looked for.
    auto noControl = [](const std::string& text) {
        return std::none_of(text.begin(), text.end(), [](char c) { return c == '\x1b' || c == '\x07'; });
    };

    const KtfResult info = Ktf({"info", plain, "x.KTF.exe"}, true);
    EXPECT_EQ(info.status, 1);
    // The control bytes appear in the message written out as \x1b and \x07.
    EXPECT_NE(info.err.find("restores to 'a\\x1b]0;owned\\x07.txt', which is no usable file name"), std::string::npos)
        << info.err;
    const size_t at = info.out.find("restores to ");
    ASSERT_NE(at, std::string::npos) << info.out << info.err;
    // 12 is the length of "restores to "; the name runs up to the next space.
    const std::string predicted = info.out.substr(at + 12, info.out.find(' ', at + 12) - at - 12);
    EXPECT_TRUE(noControl(info.err) && noControl(info.out));

    const KtfResult decrypted = Ktf({"decrypt", "-q", plain, "x.KTF.exe"});
    // Status 1 comes from the plain file, whose restored name is refused; the self-extracting one
    // still restores under its new own name.
    EXPECT_EQ(decrypted.status, 1);
    EXPECT_TRUE(noControl(decrypted.err)) << decrypted.err;
    EXPECT_EQ(ReadAll(dir_ / predicted), "n");
    // The name with control bytes was never created.
    EXPECT_FALSE(fs::exists(dir_ / name));

    // An output path on a terminal is escaped too; to a pipe it stays as it is, for scripts.
    KtfRun run = Keyed({"encrypt", "-f", "-q", (fs::path("d\x1b[2J") / name).string()});
    // terminalOutput makes the run's standard output a terminal, where ktf escapes the printed
    // path.
    run.terminalOutput = true;
    const KtfResult shown = RunKtf(run);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("d\\x1b[2J/"), std::string::npos) << shown.out;
    EXPECT_TRUE(noControl(shown.out));
}

TEST_F(Commands, PathsLongerThanTheExportedJobsTakeWork)
{
    fs::path deep = dir_;
    // Six 50-character folder names below dir_ give a path of over 300 characters.
    for (int i = 0; i < 6; ++i)
        deep /= std::string(50, static_cast<char>('a' + i));
    fs::create_directories(deep);
    ASSERT_GT(deep.string().size(), 300u);
    WriteAll(deep / "file.txt", PatternText(4000, 8));
    // The input is an absolute path, and so is the output path ktf prints.
    const KtfResult encrypted = Ktf({"encrypt", "-l", "3", "--remove-source", (deep / "file.txt").string()});
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const std::string output = encrypted.out.substr(0, encrypted.out.size() - 1);
    // The printed output path is passed unchanged to decrypt and to fs::remove.
    const KtfResult decrypted = Ktf({"decrypt", output});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    fs::remove(output);
    EXPECT_EQ(ReadAll(deep / "file.txt"), PatternText(4000, 8));
    // Only the restored file is left in the deep folder.
    EXPECT_EQ(Names(deep), std::vector<std::string>{"file.txt"});
}

} // namespace
} // namespace ktf_test

namespace ktf_test {
namespace {

TEST_F(Commands, LevelFourIsTheDefaultAndItsFilesAreKnownByTheirHeader)
{
    const std::string source = PatternText(200000, 11);
    WriteAll(dir_ / "Secret plans.txt", source);
    // No -l: the default level, with --remove-source.
    const KtfResult encrypted = Ktf({"encrypt", "--remove-source", "Secret plans.txt"});
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const std::string sealed = encrypted.out.substr(0, encrypted.out.size() - 1);
    EXPECT_TRUE(IsRandomSealedName(sealed)) << sealed;
    // Only the output, with its random name, is left in the folder.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{sealed});

    // info tells level and cost, never the name; a sealed file renamed is still known by its header.
    fs::rename(dir_ / sealed, dir_ / "renamed.bin");
    // Run without --keys-env: info tells the level from the header alone.
    const KtfResult info = Ktf({"info", "renamed.bin"}, true);
    EXPECT_EQ(info.status, 0) << info.err;
    // The cost shown follows KTF_SEAL_COST "1,8" from KeyEnv.
    EXPECT_EQ(info.out, "renamed.bin: sealed file, level 4 (.KT4), format 1, key cost 1 passes over 8 KiB; its "
                        "original name is inside and needs the keys\n");

    // Unlike level 3, decryption here takes --remove-source.
    const KtfResult decrypted = Ktf({"decrypt", "--remove-source", "renamed.bin"});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    // The original name, space included, comes back from inside the file and not from its new
    // name.
    EXPECT_EQ(decrypted.out, "Secret plans.txt\n");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"Secret plans.txt"});
    EXPECT_TRUE(ReadAll(dir_ / "Secret plans.txt") == source);

    // The filter form: the stream carries its own header, and a damaged one fails.
    KtfRun run = Keyed({"encrypt", "-"});
    run.input = source;
    const KtfResult sealedStream = RunKtf(run);
    ASSERT_EQ(sealedStream.status, 0) << sealedStream.err;
    // A stream at this level starts with "KT4SEAL".
    EXPECT_EQ(sealedStream.out.compare(0, 7, "KT4SEAL"), 0);
    run.args[0] = "decrypt";
    run.input = sealedStream.out;
    const KtfResult opened = RunKtf(run);
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_TRUE(opened.out == source);
    // One byte short at the end makes the stream fail with status 1.
    run.input.pop_back();
    const KtfResult cut = RunKtf(run);
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("the stream is damaged"), std::string::npos) << cut.err;
}

} // namespace
} // namespace ktf_test
