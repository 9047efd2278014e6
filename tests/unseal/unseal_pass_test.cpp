/*
 * Exercises the unseal pass end to end on real self-extracting files built in scratch folders.
 * Each test makes a file with MakeSelfExtracting, removes the source, runs RunUnsealPass or
 * DescribeSelfExtracting, then checks the report, the restored bytes and the exact folder listing.
 * Parameterised cases cover level and key pairs, while further tests rename the file, damage or
 * truncate its name block, change its permission bits, stop the pass through its callback, and
 * inject faults through ScriptedFileOps or a file-size limit in a forked child. Every failing pass
 * is expected to leave the folder exactly as it was.
 */
#include "scripted_file_ops.h"
#include "sfx_maker.h"
#include "unseal_pass.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ktf::unseal {
namespace {

namespace fs = std::filesystem;
using test::Key;
using test::ReadBytes;
using test::ScratchDir;

// The restored write time is compared to this exact value, so rounding it to seconds or
// microseconds would fail the check.
constexpr int64_t kSourceWrite = 1104537600123456789; // 2005-01-01, with nanoseconds
// Set together with the write time, but only the write time is checked after restoring.
constexpr int64_t kSourceAccess = 1104624000000000000;

// One parameterised case: the level code handed to the maker, the source's byte count, and the two
// texts turned into keys.
struct LevelCase {
    char level;
    size_t size;
    const char* theory;
    const char* keyword;
};

// clang-format off
const LevelCase kLevelCases[] = {
    {'F', 4000,                "Theory16CharsOK!", "keyword"},
    {'2', 4000,                "t",                "Twenty-two characters!"},
    {'3', 4000,                "Pw3",              "\xF0\x11"},   // drift start of 0x80 or more
    {'3', (size_t{3} << 19) + 7, "LongerPass",     "kw"},         // crosses the pass's block size
    {'2', 0,                   "empty",            "source"},
};
// clang-format on

class PassAtLevel : public testing::TestWithParam<LevelCase> {};

// The source is created with known times, sealed and deleted. The pass must then recreate it byte
// for byte at the same path, with the name taken from the block and the write time carried over.
TEST_P(PassAtLevel, RestoresNameBytesAndTimes)
{
    const LevelCase& c = GetParam();
    ScratchDir dir;
    const fs::path source = dir.Path() / "Report2004.txt";
    // The seed mixes size and level so that the three 4000-byte cases get different content: 4000
    // + 'F' (70) = 4070, 4000 + '2' (50) = 4050, 4000 + '3' (51) = 4051.
    const auto original = test::PatternBytes(c.size, static_cast<uint32_t>(c.size) + c.level);
    test::WriteBytes(source, original);
    test::SetFileTimesNanos(source, kSourceAccess, kSourceWrite);
    const fs::path sfx = test::MakeSelfExtracting(source, Key(c.theory), Key(c.keyword), c.level);
    // With the source gone, anything found at its path afterwards can only have come from the
    // pass.
    fs::remove(source);

    const PassReport report = RunUnsealPass(sfx.c_str(), Key(c.theory), Key(c.keyword));

    ASSERT_EQ(report.outcome, PassOutcome::Restored);
    EXPECT_EQ(report.level, c.level);
    EXPECT_EQ(report.nameSource, NameSource::Block);
    EXPECT_EQ(fs::path(report.restoredPath), source);
    EXPECT_EQ(report.percent, 100);
    EXPECT_EQ(ReadBytes(source), original);
    EXPECT_EQ(test::LastWriteNanos(source), kSourceWrite);
    // The listing must hold exactly these two names, so a leftover temporary file would change it.
    EXPECT_EQ(dir.Names(), test::Sorted({sfx.filename().string(), "Report2004.txt"}))
        << "no temporary file is left behind";
}

// Builds each case's test name, which must be unique; for example, {'3', (3 << 19) + 7} gives
// "Level3Size1572871" and the empty case gives "Level2Size0".
INSTANTIATE_TEST_SUITE_P(Levels, PassAtLevel, testing::ValuesIn(kLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                             return std::string("Level") + param.param.level + "Size" +
                                    std::to_string(param.param.size);
                         });

// A self-extracting file made in folder from a source called name, with the source removed afterwards.
fs::path MakeSfx(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& content, char level = '3')
{
    const fs::path source = folder / name;
    test::WriteBytes(source, content);
    // Every file made here is sealed with the keys "pw" and "kw", which the tests hand back to
    // RunUnsealPass.
    const fs::path sfx = test::MakeSelfExtracting(source, Key("pw"), Key("kw"), level);
    fs::remove(source);
    return sfx;
}

// Convenience overload that seals directly into the scratch folder.
fs::path MakeSfx(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& content, char level = '3')
{
    return MakeSfx(dir.Path(), name, content, level);
}

// Takes name by value, applies the platform's name rules to that copy in place, and returns it.
// This gives the expected fallback name without hard-coding what the rules change.
std::string Restored(std::string name)
{
    RestoreName(PlatformNameRules(), name.data(), name.size());
    return name;
}

// The level code is read from the fifth byte before the end of the file's own name, while the
// restored name comes from the name block.
TEST(Pass, RenamedFileTakesItsNameFromTheBlockAndItsLevelFromItsOwnName)
{
    ScratchDir dir;
    const auto content = test::PatternBytes(3000, 9);
    // In "present.KT2.exe" the fifth byte from the end is '2', the level the file was made with,
    // so the renamed file still decrypts correctly.
    const fs::path keptLevel = dir.Path() / "present.KT2.exe";
    fs::rename(MakeSfx(dir, "a.bin", content, '2'), keptLevel);
    PassReport report = RunUnsealPass(keptLevel.c_str(), Key("pw"), Key("kw"));
    ASSERT_EQ(report.outcome, PassOutcome::Restored);
    EXPECT_EQ(ReadBytes(dir.Path() / "a.bin"), content);
    // Removed so that the next pass writes a fresh file rather than finding this one.
    fs::remove(dir.Path() / "a.bin");

    // Five bytes before the end there is no level code any more: the name still comes from the block, the
    // content does not decrypt (no check can tell).
    const fs::path lostLevel = dir.Path() / "gift.exe";
    fs::rename(keptLevel, lostLevel);
    report = RunUnsealPass(lostLevel.c_str(), Key("pw"), Key("kw"));
    ASSERT_EQ(report.outcome, PassOutcome::Restored);
    // "gift.exe" has 8 bytes, and its fifth byte from the end (index 3) is 't', which becomes the
    // reported level.
    EXPECT_EQ(report.level, 't');
    EXPECT_EQ(fs::file_size(dir.Path() / "a.bin"), content.size());
    EXPECT_NE(ReadBytes(dir.Path() / "a.bin"), content);
}

// Each unusable name block must be ignored, and the file must still be restored under the name
// derived from its own file name.
TEST(Pass, UnusableBlockNamesFallBackToTheOwnName)
{
    ScratchDir dir;
    const auto content = test::PatternBytes(500, 4);
    const fs::path sfx = MakeSfx(dir, "safe.txt", content);
    // Captured once, because rewriting the name block does not rename the file.
    std::string scrambledOwn = sfx.filename().string();

    // Each block is written over the same file in turn; removing the restored file at the end of
    // every round keeps the starting listing identical.
    for (const auto& block : test::UnusableNameBlocks()) {
        test::SetNameBlock(sfx, block);
        const PassReport report = RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw"));
        ASSERT_EQ(report.outcome, PassOutcome::Restored);
        EXPECT_EQ(report.nameSource, NameSource::Fallback);
        EXPECT_EQ(ReadBytes(dir.Path() / "safe.txt"), content);
        EXPECT_EQ(dir.Names(), test::Sorted({scrambledOwn, "safe.txt"}));
        fs::remove(dir.Path() / "safe.txt");
    }
    // No file called "evil" may appear two folders up, so none of the blocks led to a write
    // outside the scratch folder.
    EXPECT_FALSE(fs::exists(dir.Path().parent_path().parent_path() / "evil"));
}

// Own names of 1 to 9 bytes, in a folder whose parent holds a file of the restored name: the restored file
// always lands beside the decryptor and the parent's file stays as it was. The name comes from the block;
// with a damaged block, from the own name.
TEST(Pass, ShortOwnNamesRestoreIntoTheOwnFolder)
{
    ScratchDir dir;
    const fs::path own = dir.Path() / "Downloads";
    fs::create_directory(own);
    // A file in the parent folder carries the same name as the sealed source; it must never be
    // overwritten.
    const std::vector<uint8_t> victim = {'k', 'e', 'e', 'p'};
    test::WriteBytes(dir.Path() / "victim.txt", victim);
    const auto content = test::PatternBytes(2000, 12);
    const fs::path made = MakeSfx(own, "victim.txt", content);
    // The loop takes its 1- to 9-byte suffixes, from "e" up to the full "a.KT3.exe".
    const std::string full = "a.KT3.exe";

    for (const bool damaged : {false, true}) {
        for (size_t length = 1; length <= full.size(); ++length) {
            const std::string name = full.substr(full.size() - length);
            SCOPED_TRACE(::testing::Message() << name << (damaged ? ", damaged block" : ""));
            const fs::path sfx = own / name;
            // Works on a copy, so the original made file stays intact for the next round.
            fs::copy_file(made, sfx);
            if (damaged)
                test::SetNameBlock(sfx, std::vector<uint8_t>(static_cast<size_t>(kNameBlockSize), 'A'));

            const PassReport report = RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw"));
            ASSERT_EQ(report.outcome, PassOutcome::Restored);
            // With an intact block the name is "victim.txt". With a damaged block, the full name
            // gives the rules applied to "a", and shorter names get ".out" appended, e.g. "3.exe"
            // becomes "3.exe.out".
            const std::string restored = !damaged ? "victim.txt" : length == 9 ? Restored("a") : name + ".out";
            EXPECT_EQ(fs::path(report.restoredPath), own / restored);
            // Five bytes before the end stands the level code only in names of five bytes and more.
            if (length >= 5) {
                EXPECT_EQ(test::ReadBytes(own / restored), content);
            } else {
                // Without a level code the content cannot match, so only its length is checked.
                EXPECT_EQ(fs::file_size(own / restored), content.size());
            }
            EXPECT_EQ(test::ReadBytes(dir.Path() / "victim.txt"), victim);
            EXPECT_EQ(dir.Names(), test::Sorted({"Downloads", "victim.txt"}));
            // The own folder must hold only the made file, the copy and the restored file.
            EXPECT_EQ(test::Entries(own), (std::set<std::string>{made.filename().string(), name, restored}));
            fs::remove(sfx);
            fs::remove(own / restored);
        }
    }
}

// The restored file is data: it gets the self-extracting file's permission bits without execute, whatever
// the umask.
TEST(Pass, RestoredFileTakesTheOwnBitsWithoutExecute)
{
    // A zero umask lets any execute bit the pass leaves on show up in the mode check.
    const test::ScopedUmask openToAll(0);
    ScratchDir dir;
    const fs::path sfx = MakeSfx(dir, "plan.txt", test::PatternBytes(100, 13));
    // Each pair is the own file's bits and the expected restored bits, which are the same with
    // execute cleared: 0755 & ~0111 = 0644.
    for (const auto& [ownBits, restoredBits] : {std::pair{0755u, 0644u}, {0750u, 0640u}, {0700u, 0600u}}) {
        SCOPED_TRACE(ownBits);
        fs::permissions(sfx, static_cast<fs::perms>(ownBits));
        ASSERT_EQ(RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw")).outcome, PassOutcome::Restored);
        EXPECT_EQ(test::PermissionBits(dir.Path() / "plan.txt"), restoredBits);
        fs::remove(dir.Path() / "plan.txt");
    }
}

TEST(Pass, ReadErrorsWriteNothing)
{
    ScratchDir dir;
    const fs::path sfx = MakeSfx(dir, "cut.txt", test::PatternBytes(100, 1));
    // Cut inside the name block: after the name's zero byte (one byte short of the payload, and 60 bytes
    // into the block, past the short name), the block's first bytes without its zero byte, the stub alone.
    const uintmax_t stub = kStubSize;
    // The file is cut shorter in each round, from just before the payload down to the stub alone;
    // every cut must fail as a read error.
    for (const uintmax_t size : {static_cast<uintmax_t>(kPayloadOffset) - 1, stub + 60, stub + 3, stub}) {
        fs::resize_file(sfx, size);
        EXPECT_EQ(RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw")).outcome, PassOutcome::ReadFailed);
        // Nothing may be written, not even a temporary file.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{sfx.filename().string()});
    }
    const fs::path missing = dir.Path() / "missing.KT3.exe";
    const PassReport report = RunUnsealPass(missing.c_str(), Key("pw"), Key("kw"));
    EXPECT_EQ(report.outcome, PassOutcome::OwnFileUnreadable);
    // The test expects percent to read 100 even when the pass fails at once.
    EXPECT_EQ(report.percent, 100);
    EXPECT_NE(PassErrorText(report.outcome), nullptr);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{sfx.filename().string()});
}

// A callback returning false stops the pass, which must then leave an existing file of the
// restored name untouched.
TEST(Pass, StoppedByItsCallbackWritesNothing)
{
    ScratchDir dir;
    // Three blocks of payload give the callback more chances than it takes.
    const fs::path sfx = MakeSfx(dir, "big.bin", test::PatternBytes(3 * kBlockBytes, 5));
    const std::vector<uint8_t> existing = {'k', 'e', 'e', 'p'};
    test::WriteBytes(dir.Path() / "big.bin", existing);
    int calls = 0;
    // The counter lives behind context. The first call makes it 1 and returns true (go on); the
    // second makes it 2 and returns false (stop).
    const auto stopAtSecond = [](int, void* context) { return ++*static_cast<int*>(context) < 2; };

    const PassReport report = RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw"), stopAtSecond, &calls);

    EXPECT_EQ(report.outcome, PassOutcome::Cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(PassErrorText(report.outcome), nullptr) << "a cancelled pass is no error";
    EXPECT_EQ(ReadBytes(dir.Path() / "big.bin"), existing);
    EXPECT_EQ(dir.Names(), test::Sorted({sfx.filename().string(), "big.bin"}));
}

TEST(Describe, TellsLevelRestoredPathAndPayloadSizeWithoutWriting)
{
    ScratchDir dir;
    const fs::path sfx = MakeSfx(dir, "Report2004.txt", test::PatternBytes(1234, 2), '2');

    // Describing only reads the file, as the listing check that follows confirms.
    SfxDescription description = DescribeSelfExtracting(PlatformFileOps(), sfx.c_str());
    EXPECT_EQ(description.problem, PassOutcome::Restored);
    EXPECT_EQ(description.level, '2');
    EXPECT_EQ(fs::path(description.restoredPath), dir.Path() / "Report2004.txt");
    EXPECT_EQ(description.payloadBytes, 1234);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{sfx.filename().string()});

    // Cutting the file three bytes past the stub leaves its name block incomplete.
    fs::resize_file(sfx, static_cast<uintmax_t>(kStubSize) + 3);
    description = DescribeSelfExtracting(PlatformFileOps(), sfx.c_str());
    EXPECT_EQ(description.problem, PassOutcome::ReadFailed);
    EXPECT_EQ(description.payloadBytes, 0);
    // A null path is reported as an unreadable own file rather than as a read failure.
    EXPECT_EQ(DescribeSelfExtracting(PlatformFileOps(), nullptr).problem, PassOutcome::OwnFileUnreadable);
}

TEST(Pass, FileFailuresLeaveNothingButTimesAloneDoNotUndoTheFile)
{
    // Each case pairs a fault in ScriptedFileOps with the outcome expected from it.
    struct FaultCase {
        const char* label;
        bool ktf_test::ScriptedFileOps::*knob; // or a read error partway through the payload when null
        PassOutcome outcome;
    };
    const FaultCase faults[] = {
        {"times cannot be set", &ktf_test::ScriptedFileOps::setTimesFails, PassOutcome::Restored},
        {"closing the restored file fails", &ktf_test::ScriptedFileOps::closeFails, PassOutcome::WriteFailed},
        {"rename fails", &ktf_test::ScriptedFileOps::replaceFails, PassOutcome::WriteFailed},
        {"read error in the payload", nullptr, PassOutcome::ReadFailed},
    };
    ScratchDir dir;
    // The payload is longer than one block, so a read fault after the first block falls inside it.
    const auto content = test::PatternBytes(kBlockBytes + 5000, 6);
    const fs::path sfx = MakeSfx(dir, "data.bin", content);
    for (const FaultCase& fault : faults) {
        SCOPED_TRACE(fault.label);
        // A fresh instance for each case, so only one fault is active at a time.
        ktf_test::ScriptedFileOps files;
        if (fault.knob != nullptr) {
            // Sets the chosen flag through the pointer to member.
            files.*fault.knob = true;
        } else {
            // Tells the scripted reads which file to count bytes in before failing.
            files.sourceName = sfx.filename().string();
            files.readFailsAfter = kNameBlockSize + kBlockBytes + 3; // the name block, a block and a bit more
        }
        const PassReport report = RunUnsealPass(files, sfx.c_str(), Key("pw"), Key("kw"));
        EXPECT_EQ(report.outcome, fault.outcome);
        // A failure to set times alone still restores the file with full content; every other
        // fault must leave only the sealed file.
        if (fault.outcome == PassOutcome::Restored) {
            EXPECT_EQ(ReadBytes(dir.Path() / "data.bin"), content);
            EXPECT_EQ(dir.Names(), test::Sorted({sfx.filename().string(), "data.bin"}));
            fs::remove(dir.Path() / "data.bin");
        } else {
            EXPECT_EQ(dir.Names(), std::vector<std::string>{sfx.filename().string()});
        }
    }
}

TEST(Pass, OverwritesAnExistingFileOnlyWhenTheWholeFileWasWritten)
{
    ScratchDir dir;
    // (5 << 19) + 11 = 2621451 bytes, well past the child's 1 MiB limit, so the write fails
    // partway.
    const auto content = test::PatternBytes((size_t{5} << 19) + 11, 8);
    const fs::path sfx = MakeSfx(dir, "data.bin", content);
    const std::vector<uint8_t> existing = {'o', 'l', 'd'};
    test::WriteBytes(dir.Path() / "data.bin", existing);

    // A child process whose files may not grow past 1 MiB fails partway through the write.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes an oversized write return an error instead of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        const PassReport report = RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw"));
        // _exit skips the test framework's exit handlers in the forked child, which reports only
        // through its status.
        _exit(report.outcome == PassOutcome::WriteFailed ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the pass did not report the failed write";
    // The failed pass must not have replaced the existing file.
    EXPECT_EQ(ReadBytes(dir.Path() / "data.bin"), existing);
    EXPECT_EQ(dir.Names(), test::Sorted({sfx.filename().string(), "data.bin"}));

    // Without the limit the same file restores fully and replaces the old content.
    ASSERT_EQ(RunUnsealPass(sfx.c_str(), Key("pw"), Key("kw")).outcome, PassOutcome::Restored);
    EXPECT_EQ(ReadBytes(dir.Path() / "data.bin"), content);
}

} // namespace
} // namespace ktf::unseal
