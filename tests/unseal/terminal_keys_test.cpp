// The decryptor on a terminal, end to end through a pseudo-terminal: the keys are asked without echo with
// the dialogs' rules, and the file is restored exactly, or nothing is written.
#include "terminal_fixture.h"
#include "terminal_texts.h"

#include <gtest/gtest.h>

#include <utility>

namespace ktf::unseal::test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kOwnWrite = 1104537600123456789; // the self-extracting file's last-write time
const TerminalTexts& kEnglish = TextsFor(Language::English);
const TerminalTexts& kJapanese = TextsFor(Language::Japanese);

// One restoration: the level code passed to Make, the source size, and the keys as typed beside
// the bytes the sender's keyword held.
struct RestoreCase {
    const char* name;
    char level;
    size_t size;
    const char* theory;       // typed and used by the sender
    const char* keyword;      // typed
    // Differs from keyword only where a character takes more than one byte: in the Japanese case
    // the two-byte character keeps just its lead byte.
    const char* keywordBytes; // what the sender's keyword was: the dialogs keep one byte per character
    const char* language;
};

// clang-format off
const RestoreCase kRestoreCases[] = {
    {"LevelLow",          'F', 70000, "Th3ory#Pw",        "Kw-9zx",                 "Kw-9zx",                 "C.UTF-8"},
    {"LevelMiddleFull",   '2', 3000,  "ABCDEFGHIJKLMNOP", "abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstuv", "en_US.UTF-8"},
    {"LevelHighDrift",    '3', 5000,  "Zk/Q.w",           "QwErTy7UiOp8AsDfGh9JkL", "QwErTy7UiOp8AsDfGh9JkL", "C.UTF-8"},
    {"LevelHighJapanese", '3', 4099,  "Pw3",              "k\xC3\xA9y",             "k\xC3y",                 "ja_JP.UTF-8"},
    {"EmptySource",       '2', 0,     "Q9q",              "Zz8",                    "Zz8",                    "C.UTF-8"},
};
// clang-format on

// Types both keys, each when its prompt has come.
testing::AssertionResult AnswerBoth(TerminalSession& receiver, const TerminalTexts& texts, const std::string& theory,
                                    const std::string& keyword)
{
    // The theory password comes first, then the keyword; since WaitFor only looks past the point
    // it last reached, the keyword prompt must appear after the theory prompt.
    for (const auto& [prompt, key] : {std::pair{texts.theoryPrompt, theory}, std::pair{texts.keywordPrompt, keyword}}) {
        if (!receiver.WaitFor(prompt))
            return testing::AssertionFailure() << "no prompt \"" << prompt << "\" in:\n" << receiver.Output();
        receiver.Type(key + "\n");
    }
    return testing::AssertionSuccess();
}

// Adds nothing to ReceiverTest; it only gives the Place-parameterized tests below their suite
// name.
class Restore : public ReceiverTest {};

TEST_P(Restore, EveryLevelWithKeysNeverShown)
{
    for (const RestoreCase& c : kRestoreCases) {
        SCOPED_TRACE(c.name);
        // The seed mixes size and level so every case has its own content: 70000 + 'F' (70) gives
        // 70070.
        const auto original = PatternBytes(c.size, static_cast<uint32_t>(c.size) + c.level);
        const fs::path sfx = Make("Report2004.txt", original, c.theory, c.keywordBytes, c.level);
        // Only a locale beginning with "ja" expects the Japanese prompts and messages.
        const bool japanese = std::string(c.language).starts_with("ja");
        const TerminalTexts& texts = japanese ? kJapanese : kEnglish;

        TerminalSession receiver(LaunchOf(sfx, c.language));
        ASSERT_TRUE(AnswerBoth(receiver, texts, c.theory, c.keyword));
        ASSERT_TRUE(receiver.WaitFor(texts.restored)) << receiver.Output();
        EXPECT_EQ(receiver.Wait(), 0);

        const fs::path restored = Folder() / "Report2004.txt";
        EXPECT_EQ(ReadBytes(restored), original);
        EXPECT_EQ(LastWriteNanos(restored), kOwnWrite);
        // The folder must hold just the self-extracting file and the restored file, so no
        // temporary file is left behind.
        EXPECT_EQ(Sorted({sfx.filename().string(), "Report2004.txt"}), FolderNames());
        EXPECT_NE(receiver.Output().find("100%"), std::string::npos) << "the progress reaches 100%";
        // Neither key may appear anywhere in the output, which shows the terminal did not echo
        // them.
        EXPECT_EQ(receiver.Output().find(c.theory), std::string::npos) << "the theory password was shown";
        EXPECT_EQ(receiver.Output().find(c.keyword), std::string::npos) << "the keyword was shown";
        fs::remove(restored);
        fs::remove(sfx);
    }
}

TEST_P(Restore, KeysOfTheWrongLengthAreAskedAgain)
{
    const auto original = PatternBytes(2000, 1);
    const fs::path sfx = Make("notes.txt", original, "Pw", "kw", '3');
    TerminalSession receiver(LaunchOf(sfx));

    ASSERT_TRUE(receiver.WaitFor(kEnglish.theoryPrompt));
    // One character over the 16 the theory password allows, so the too-long message and a new
    // prompt are expected.
    receiver.Type("ABCDEFGHIJKLMNOPQ\n"); // 17 characters
    ASSERT_TRUE(receiver.WaitFor(kEnglish.theoryTooLong)) << receiver.Output();
    ASSERT_TRUE(receiver.WaitFor(kEnglish.theoryPrompt));
    receiver.Type("\n"); // empty: asked again, as the dialog opens again
    ASSERT_TRUE(receiver.WaitFor(kEnglish.theoryPrompt));
    receiver.Type("Pw\n");
    ASSERT_TRUE(receiver.WaitFor(kEnglish.keywordPrompt));
    // One character over the keyword's 22.
    receiver.Type("abcdefghijklmnopqrstuvw\n"); // 23 characters
    ASSERT_TRUE(receiver.WaitFor(kEnglish.keywordTooLong)) << receiver.Output();
    ASSERT_TRUE(receiver.WaitFor(kEnglish.keywordPrompt));
    receiver.Type("\n");
    ASSERT_TRUE(receiver.WaitFor(kEnglish.keywordPrompt));
    receiver.Type("kw\n");
    ASSERT_TRUE(receiver.WaitFor(kEnglish.restored)) << receiver.Output();
    EXPECT_EQ(receiver.Wait(), 0);
    EXPECT_EQ(ReadBytes(Folder() / "notes.txt"), original);
}

TEST_P(Restore, CancelWritesNothing)
{
    struct CancelCase {
        const char* name;
        bool atKeyword;
        const char* keys;
    };
    const CancelCase cases[] = {
        {"CtrlCAtTheTheoryPassword", false, "Pw\x03"},
        {"CtrlCAtTheKeyword", true, "k\x03"},
        {"EndOfInputAtTheTheoryPassword", false, "\x04"},
        {"EndOfInputAtTheKeyword", true, "\x04"},
    };
    // One self-extracting file serves all four cases, since a cancelled run must leave it alone in
    // the folder.
    const fs::path sfx = Make("secret.txt", PatternBytes(100, 3), "Pw", "kw", '2');
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession receiver(LaunchOf(sfx));
        ASSERT_TRUE(receiver.WaitFor(kEnglish.theoryPrompt));
        if (c.atKeyword) {
            receiver.Type("Pw\n");
            ASSERT_TRUE(receiver.WaitFor(kEnglish.keywordPrompt));
        }
        // Cancellation works with part of a key typed ("Pw" or "k" before Ctrl-C) as well as with
        // an end of input on an empty line.
        receiver.Type(c.keys);
        ASSERT_TRUE(receiver.WaitFor(kEnglish.cancelled)) << receiver.Output();
        // 130 is what ExitCode reports for a run ended by SIGINT (128 + 2), or for a program that
        // exits with 130 itself.
        EXPECT_EQ(receiver.Wait(), 130);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
    }
}

TEST_P(Restore, CtrlCWhileRestoringWritesNothing)
{
    // The call uses the largest source in this file.
    const fs::path sfx = Make("secret.txt", PatternBytes(200000, 6), "Pw", "kw", '3');
    TerminalSession receiver(LaunchOf(sfx));
    // The terminal's flow control consumes Ctrl-S, so the program reads "kw" as the keyword while
    // its output is held.
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "\x13kw")); // Ctrl-S holds what it shows next
    // Held at its first line after the keys; Ctrl-C lets it go on into the pass, which then stops.
    ASSERT_TRUE(receiver.WaitUntilWriting()) << receiver.Output();
    receiver.Type("\x03");
    ASSERT_TRUE(receiver.WaitFor(kEnglish.progress)) << receiver.Output();
    ASSERT_TRUE(receiver.WaitFor(kEnglish.cancelled)) << receiver.Output();
    EXPECT_EQ(receiver.Wait(), 130);
    EXPECT_EQ(receiver.Output().find(kEnglish.restored), std::string::npos) << receiver.Output();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
}

// A display the dialogs cannot open (here one on a port where no X server listens): where Qt is installed
// it fails to start, where it is not it cannot be loaded; either way the keys are asked on the terminal.
TEST_P(Restore, DisplayWithoutDialogsAsksOnTheTerminal)
{
    const auto original = PatternBytes(3000, 7);
    const fs::path sfx = Make("notes.txt", original, "Pw", "kw", '2');
    Launch launch = LaunchOf(sfx);
    // Display 93 over TCP means port 6093, where nothing listens, so opening the display fails.
    launch.environment.push_back("DISPLAY=127.0.0.1:93");
    TerminalSession receiver(launch);
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
    ASSERT_TRUE(receiver.WaitFor(kEnglish.restored)) << receiver.Output();
    EXPECT_EQ(receiver.Wait(), 0);
    EXPECT_EQ(ReadBytes(Folder() / "notes.txt"), original);
    // The output must contain no text starting with "qt.", a prefix of Qt's logging categories.
    EXPECT_EQ(receiver.Output().find("qt."), std::string::npos) << "Qt's complaints are not shown";
}

TEST_P(Restore, FileCutShortReportsAReadErrorAndWritesNothing)
{
    const fs::path sfx = Make("cut.txt", PatternBytes(100, 1), "Pw", "kw", 'F');
    // Cutting the file here keeps the whole stub but only part of what follows, so the keys are
    // still asked before reading fails.
    fs::resize_file(sfx, static_cast<uintmax_t>(kStubSize) + 10); // ten bytes into the name block
    TerminalSession receiver(LaunchOf(sfx));
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
    ASSERT_TRUE(receiver.WaitFor(kEnglish.readError)) << receiver.Output();
    // A read error ends with code 1, unlike 130 for a cancel.
    EXPECT_EQ(receiver.Wait(), 1);
    EXPECT_NE(receiver.Output().find(sfx.filename().string()), std::string::npos) << "the message names the file";
    EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
}

TEST_P(Restore, UnusableBlockNamesFallBackToTheOwnName)
{
    const auto content = PatternBytes(500, 4);
    const fs::path sfx = Make("safe.txt", content, "Pw", "kw", '3');
    // Each unusable block is written into the same file in turn; every one must still restore as
    // "safe.txt".
    for (const auto& block : UnusableNameBlocks()) {
        SetNameBlock(sfx, block);
        TerminalSession receiver(LaunchOf(sfx));
        ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
        ASSERT_TRUE(receiver.WaitFor(kEnglish.restored)) << receiver.Output();
        EXPECT_EQ(receiver.Wait(), 0);
        EXPECT_EQ(ReadBytes(Folder() / "safe.txt"), content);
        EXPECT_EQ(FolderNames(), Sorted({sfx.filename().string(), "safe.txt"}));
        fs::remove(Folder() / "safe.txt");
    }
    // No file named "evil" may appear two folders above the working folder, so no block led the
    // write outside it.
    EXPECT_FALSE(fs::exists(Folder().parent_path().parent_path() / "evil"));
}

// The file is named after its own name; when that holds control bytes too there is no usable name, and
// the message shows the file's name with those bytes escaped.
TEST_P(Restore, ControlBytesInTheOwnNameAreShownEscaped)
{
    const fs::path made = Make("safe.txt", PatternBytes(50, 5), "Pw", "kw", '3');
    // The new name holds an ESC byte, a control byte, so the own name gives no usable name either.
    const fs::path sfx = Folder() / "a\x1b[2Jb.KT3.exe";
    fs::rename(made, sfx);
    // The last unusable block is used, so the name must come from the own name, which fails too,
    // giving exit code 1.
    SetNameBlock(sfx, UnusableNameBlocks().back());
    TerminalSession receiver(LaunchOf(sfx));
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
    EXPECT_EQ(receiver.Wait(), 1);
    EXPECT_NE(receiver.Output().find("a\\x1b[2Jb.KT3.exe"), std::string::npos) << receiver.Output();
    EXPECT_EQ(receiver.Output().find('\x1b'), std::string::npos) << receiver.Output();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
}

TEST_P(Restore, HelpSaysWhatTheFileRestores)
{
    const fs::path sfx = Make("Report2004.txt", PatternBytes(4321, 2), "Pw", "kw", '2');
    Launch launch = LaunchOf(sfx);
    // Only "--help" is passed, so no keys are asked and nothing is restored.
    launch.arguments = {"--help"};
    TerminalSession receiver(launch);
    EXPECT_EQ(receiver.Wait(), 0);
    const std::string& help = receiver.Output();
    // Level '2' appears as the middle level, and the restored path is the full path in the working
    // folder.
    EXPECT_NE(help.find(std::string(kEnglish.helpLevel) + kEnglish.levelMiddle), std::string::npos) << help;
    EXPECT_NE(help.find(std::string(kEnglish.helpRestores) + (launch.workingDir / "Report2004.txt").string()),
              std::string::npos)
        << help;
    // The size is the source's 4321 bytes.
    EXPECT_NE(help.find(std::string(kEnglish.helpSize) + "4321" + kEnglish.helpBytes), std::string::npos) << help;
    EXPECT_EQ(help.find(kEnglish.theoryPrompt), std::string::npos) << "--help asks for nothing";
    EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
}

// Every test runs once for each Place value, ThisMachine and BareRoot, with PlaceName naming the
// instances.
INSTANTIATE_TEST_SUITE_P(On, Restore, testing::Values(Place::ThisMachine, Place::BareRoot), PlaceName);

} // namespace
} // namespace ktf::unseal::test
