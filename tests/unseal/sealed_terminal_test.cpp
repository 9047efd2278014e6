// The sealed receiver on a terminal, end to end through a pseudo-terminal: the built program with a sealed
// file behind it restores the file with the right keys, asks again after wrong ones, and writes nothing for
// a damaged file or over a file of the sealed name.
#include "ktfengine.h"
#include "sealed_maker.h"
#include "sealed_texts.h"
#include "terminal_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace ktf::unseal::test {
namespace {

namespace fs = std::filesystem;

// Sealed into every file MakeSealed makes and expected back as the restored file's last write
// time.
constexpr int64_t kSealedWrite = 1104537600123456789;
const char kOwnName[] = "Q7fK2mZp.KT4.exe";
// The prompts and messages each language prints; tests wait for these exact texts in the session's
// output.
const TerminalTexts& kEnglish = SealedTextsFor(Language::English);
const TerminalTexts& kJapanese = SealedTextsFor(Language::Japanese);

// Parametrised by Place, so every test runs on this machine and, where SetUp allows a chroot,
// inside a bare root too.
class SealedReceiver : public ReceiverTest {
protected:
    // The built receiver with a sealed file of content behind it, in the receiver's folder.
    fs::path MakeSealed(const std::vector<uint8_t>& content, const std::string& innerName, const char* theory = "Pw",
                        const char* keyword = "kw")
    {
        // The name is always the same, so a second call in a loop overwrites the previous file.
        const fs::path own = Folder() / kOwnName;
        // The built stub's bytes go in front of the sealed part, so the file runs as the real
        // program.
        WriteSelfExtracting(own, ReadBytes(KTF_STUB_PATH),
                            SealBytes(content, innerName, theory, keyword, kSealedWrite));
        return own;
    }
};

// Waits for each prompt in turn and types its key followed by a newline. The first prompt that
// never appears fails with the whole output so far, which ASSERT_TRUE prints.
testing::AssertionResult AnswerBoth(TerminalSession& receiver, const TerminalTexts& texts, const std::string& theory,
                                    const std::string& keyword)
{
    for (const auto& [prompt, key] : {std::pair{texts.theoryPrompt, theory}, std::pair{texts.keywordPrompt, keyword}}) {
        if (!receiver.WaitFor(prompt))
            return testing::AssertionFailure() << "no prompt \"" << prompt << "\" in:\n" << receiver.Output();
        receiver.Type(key + "\n");
    }
    return testing::AssertionSuccess();
}

TEST_P(SealedReceiver, RestoresTheSealedFileInBothLanguages)
{
    // LANG chooses the language; each pair holds the locale and the texts expected under it.
    for (const auto& [language, texts] : {std::pair{"C.UTF-8", &kEnglish}, std::pair{"ja_JP.UTF-8", &kJapanese}}) {
        SCOPED_TRACE(language);
        const auto original = PatternBytes(150000, 7);
        const fs::path own = MakeSealed(original, "Report 2004.txt", "Th3ory#Pw", "Kw-9zx");
        TerminalSession receiver(LaunchOf(own, language));
        ASSERT_TRUE(AnswerBoth(receiver, *texts, "Th3ory#Pw", "Kw-9zx"));
        ASSERT_TRUE(receiver.WaitFor(texts->restored)) << receiver.Output();
        EXPECT_EQ(receiver.Wait(), 0);
        EXPECT_EQ(ReadBytes(Folder() / "Report 2004.txt"), original);
        EXPECT_EQ(LastWriteNanos(Folder() / "Report 2004.txt"), kSealedWrite);
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{kOwnName, "Report 2004.txt"}));
        // The typed theory password must never be echoed back.
        EXPECT_EQ(receiver.Output().find("Th3ory#Pw"), std::string::npos) << "the theory password was shown";
        // Removed so the next language's run finds only the own file and does not stop at
        // OutputExists.
        fs::remove(Folder() / "Report 2004.txt");
    }
}

TEST_P(SealedReceiver, WrongKeysAreAskedAgainAndWriteNothing)
{
    const auto original = PatternBytes(3000, 8);
    MakeSealed(original, "notes.txt", "Pw", "kw");
    TerminalSession receiver(LaunchOf(Folder() / kOwnName));
    // The keyword is typed as "KW", but the file was sealed with "kw".
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "KW"));
    ASSERT_TRUE(receiver.WaitFor(kEnglish.wrongKeys)) << receiver.Output();
    // Nothing is written between the failed try and the second one, which happens in the same
    // process.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{kOwnName});
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
    ASSERT_TRUE(receiver.WaitFor(kEnglish.restored)) << receiver.Output();
    EXPECT_EQ(receiver.Wait(), 0);
    EXPECT_EQ(ReadBytes(Folder() / "notes.txt"), original);
}

// Nothing is kept of a file whose content was changed after the first chunk, nor over a file of its name.
TEST_P(SealedReceiver, DamageOrATakenNameWritesNothing)
{
    const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
    // true damages the sealed file; false leaves it whole but puts a file of its inner name in the
    // way.
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "name taken");
        const fs::path own = MakeSealed(PatternBytes(140000, 9), "data.bin");
        if (damaged) {
            std::vector<uint8_t> bytes = ReadBytes(own);
            bytes[bytes.size() - 24 - 100] ^= 0x10; // in the last chunk
            WriteBytes(own, bytes);
        } else {
            WriteBytes(Folder() / "data.bin", mine);
        }
        TerminalSession receiver(LaunchOf(own));
        ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
        ASSERT_TRUE(receiver.WaitFor(damaged ? kEnglish.damaged : kEnglish.outputExists)) << receiver.Output();
        // Both cases end with exit status 1, where a restore ends with 0.
        EXPECT_EQ(receiver.Wait(), 1);
        if (damaged) {
            EXPECT_EQ(FolderNames(), std::vector<std::string>{kOwnName});
        } else {
            EXPECT_EQ(FolderNames(), (std::vector<std::string>{kOwnName, "data.bin"}));
            EXPECT_EQ(ReadBytes(Folder() / "data.bin"), mine);
            fs::remove(Folder() / "data.bin");
        }
    }
}

TEST_P(SealedReceiver, HostileSealedNamesLandInItsFolder)
{
    // Part of the pass test's hostile names, checked here through the real program and what it
    // prints.
    for (const std::string hostile : {"../x", "/tmp/abs", "sub/dir", "a\x1b[2Jb"}) {
        SCOPED_TRACE(hostile);
        const fs::path own = MakeSealed(PatternBytes(500, 10), hostile);
        TerminalSession receiver(LaunchOf(own));
        ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
        ASSERT_TRUE(receiver.WaitFor(kEnglish.restored)) << receiver.Output();
        EXPECT_EQ(receiver.Wait(), 0);
        const std::vector<std::string> names = FolderNames();
        ASSERT_EQ(names.size(), 2u);
        // The fallback name is not known in advance, so it is taken as whichever of the two names
        // is not the own file.
        const std::string restored = names[0] == kOwnName ? names[1] : names[0];
        EXPECT_EQ(ReadBytes(Folder() / restored), PatternBytes(500, 10));
        // No ESC byte may reach the terminal, whether from the sealed name or from the fallback.
        EXPECT_EQ(receiver.Output().find('\x1b'), std::string::npos) << "a sealed name drives no terminal";
        // "../x" would have left an x in the folder's parent.
        EXPECT_EQ(ktf_test::Entries(Folder().parent_path()).count("x"), 0u);
        // Removed so the next name restores into a folder holding only the own file.
        fs::remove(Folder() / restored);
    }
}

// The file as the engine makes it, at the cost new files get, with the built receiver in front.
TEST_P(SealedReceiver, RestoresWhatTheEngineSealedAtTheDefaultCost)
{
    ScratchDir sender;
    const fs::path source = sender.Path() / "minutes.txt";
    const auto original = PatternBytes(70000, 12);
    WriteBytes(source, original);
    // The engine is driven directly. The keys, the extract setting and the stub are set first,
    // then SealCipher starts with the source and is called again with an empty path while it
    // returns KTF_JOB_RUNNING.
    ktfinit();
    SetKey("Pw");
    SetPass("kw");
    SetExtract(1);
    ASSERT_EQ(SetStubPath(KTF_STUB_PATH), 1);
    int result = SealCipher(source.c_str());
    while (result == KTF_JOB_RUNNING)
        result = SealCipher("");
    ASSERT_EQ(result, KTF_JOB_DONE);
    // The made name is copied into a std::string before ktfinit is called again.
    const std::string made = GetConvName();
    ktfinit();
    // The engine's own naming must end in the level extension and ".exe".
    ASSERT_TRUE(made.ends_with(".KT4.exe")) << made;
    // The file is copied into the receiver's folder, which for BareRoot lies inside the chroot.
    fs::copy_file(sender.Path() / made, Folder() / made);

    TerminalSession receiver(LaunchOf(Folder() / made));
    ASSERT_TRUE(AnswerBoth(receiver, kEnglish, "Pw", "kw"));
    ASSERT_TRUE(receiver.WaitFor(kEnglish.restored)) << receiver.Output();
    EXPECT_EQ(receiver.Wait(), 0);
    EXPECT_EQ(ReadBytes(Folder() / "minutes.txt"), original);
}

// --help must print the level without asking for keys and without writing anything.
TEST_P(SealedReceiver, HelpTellsTheSealedLevelWithoutKeys)
{
    const fs::path own = MakeSealed(PatternBytes(1000, 11), "secret name.txt");
    Launch launch = LaunchOf(own);
    launch.arguments = {"--help"};
    TerminalSession receiver(launch);
    EXPECT_EQ(receiver.Wait(), 0);
    const std::string& help = receiver.Output();
    // The level's label and the sealed level's text must appear together as one string.
    EXPECT_NE(help.find(std::string(kEnglish.helpLevel) + kEnglish.levelSealed), std::string::npos) << help;
    EXPECT_EQ(help.find("secret name"), std::string::npos) << "the sealed name stays sealed";
    EXPECT_EQ(FolderNames(), std::vector<std::string>{kOwnName});
}

// Each test runs once per Place; PlaceName supplies the parameter's suffix in the test name.
INSTANTIATE_TEST_SUITE_P(On, SealedReceiver, testing::Values(Place::ThisMachine, Place::BareRoot), PlaceName);

} // namespace
} // namespace ktf::unseal::test
