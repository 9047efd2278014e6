// The sealed jobs on real files: round trips at the sizes where chunks begin and end, what the outside of a
// sealed file tells, and every kind of damage refused with nothing written and the source kept.
#include "ktfengine.h"
#include "scripted_file_ops.h"
#include "seal_job.h"
#include "sealed_test_support.h"
#include "test_files.h"
#include "unseal_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ktf_test {
namespace {

using namespace ktf::sealed;

// Xorshift bytes. The state starts at seed * 2654435761 + 1, so seed 0 still starts at 1 rather
// than the all-zero state that xorshift never leaves. Each byte is the low 8 bits of the state
// after one 13, 17, 5 shift round.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed = 1)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return bytes;
}

// Starts the job with the path, then calls with an empty path for as long as it reports
// KTF_JOB_RUNNING, and returns the first other result.
template <typename Job> int Drive(Job& job, const fs::path& path)
{
    int result = job.Call(path.c_str());
    while (result == KTF_JOB_RUNNING)
        result = job.Call("");
    return result;
}

class SealedJobs : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so keys and cost start from these values in every test.
    SealedJobs()
    {
        engine_.theory.key.Assign(kSealTheory);
        engine_.keyword.Assign(kSealKeyword);
        engine_.sealCost = kTestCost;
    }

    // Seals dir_/name holding content; returns the sealed file's path.
    fs::path Seal(const std::string& name, const std::vector<uint8_t>& content)
    {
        WriteBytes(dir_ / name, content);
        return SealFile(dir_ / name);
    }

    // The sealed name is chosen by the job and read from engine_.convertedName after Drive, so the
    // returned path means something only once the job has finished with KTF_JOB_DONE.
    fs::path SealFile(const fs::path& source)
    {
        EXPECT_EQ(Drive(*seal_, source), KTF_JOB_DONE);
        return dir_ / engine_.convertedName;
    }

    // Declaration order matters here: dir_ is taken from scratch_, and both jobs are built on
    // engine_, so scratch_ and engine_ must be declared above them.
    ScratchDir scratch_;
    const fs::path dir_ = scratch_.Path();
    ktf::EngineState engine_;
    std::unique_ptr<SealJob> seal_ = std::make_unique<SealJob>(engine_, ktf::PlatformFileOps());
    std::unique_ptr<UnsealJob> unseal_ = std::make_unique<UnsealJob>(engine_, ktf::PlatformFileOps());
};

TEST_F(SealedJobs, RoundTripsAtTheChunkEdgesWithNameAndTimes)
{
    // The record is the fixed part plus the 10 bytes of "report.txt", so kChunkBytes - record is
    // the content size that fills the first chunk exactly.
    const size_t record = kRecordFixedBytes + std::string("report.txt").size();
    for (size_t size : {size_t{0}, size_t{1}, kChunkBytes - record, kChunkBytes - 1, kChunkBytes, kChunkBytes + 1,
                        3 * kChunkBytes + 5}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> content = Pattern(size, static_cast<uint32_t>(size));
        WriteBytes(dir_ / "report.txt", content);
        // The second time is the last-write one, checked after unsealing; both carry nanoseconds,
        // so the round trip is checked to the nanosecond.
        SetFileTimesNanos(dir_ / "report.txt", 981173106123456789, 981173106987654321);
        const fs::path sealed = SealFile(dir_ / "report.txt");
        EXPECT_EQ(Sorted(scratch_.Names()), Sorted({"report.txt", sealed.filename().string()}));
        // The same ceiling as in the format test, written as a quotient plus one for any
        // remainder; with size 0 the record alone still makes one chunk.
        const size_t chunks = (record + size) / kChunkBytes + ((record + size) % kChunkBytes != 0);
        EXPECT_EQ(fs::file_size(sealed), kHeaderBytes + record + size + chunks * kTagBytes);
        EXPECT_NE(LastWriteNanos(sealed), 981173106987654321) << "the sealed file keeps no original time";
        // processedBytes counts content only, and not the record, the header or the tags.
        EXPECT_EQ(engine_.processedBytes, static_cast<int64_t>(size));

        fs::remove(dir_ / "report.txt");
        ASSERT_EQ(Drive(*unseal_, sealed), KTF_JOB_DONE);
        EXPECT_STREQ(engine_.convertedName, "report.txt");
        EXPECT_EQ(engine_.rate, 100);
        EXPECT_TRUE(ReadBytes(dir_ / "report.txt") == content);
        // The restored file takes the last-write time carried in the record.
        EXPECT_EQ(LastWriteNanos(dir_ / "report.txt"), 981173106987654321);
        EXPECT_TRUE(fs::exists(sealed)) << "kept without the erase option";
        fs::remove(sealed);
    }
}

TEST_F(SealedJobs, TheOutsideTellsNeitherNameNorKeysAndNoTwoSealsAreAlike)
{
    const std::vector<uint8_t> content(5000, 'a');
    const fs::path first = Seal("Quarterly secret plan.txt", content);
    const fs::path second = Seal("Quarterly secret plan.txt", content);
    for (const fs::path& sealed : {first, second}) {
        EXPECT_TRUE(IsRandomSealedName(sealed.filename().string())) << sealed;
        const std::vector<uint8_t> bytes = ReadBytes(sealed);
        // The raw bytes are searched as text for the name's parts, both keys and a run of the
        // content's 'a' bytes; none of them may appear in the clear.
        const std::string text(bytes.begin(), bytes.end());
        for (const char* secret : {"Quarterly", "secret", ".txt", kSealTheory, kSealKeyword, "aaaa"})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // Sealing the same file twice gives two different names.
    EXPECT_NE(first, second);
    const std::vector<uint8_t> a = ReadBytes(first), b = ReadBytes(second);
    // The sizes must match before std::equal, which reads b for as long as a; past the first 8 + 9
    // bytes, at least one byte must then differ.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_FALSE(std::equal(a.begin() + 8 + 9, a.end(), b.begin() + 8 + 9)) << "salt onwards differ";
}

TEST_F(SealedJobs, DamageAndWrongKeysAreRefusedWithNothingWrittenAndTheSourceKept)
{
    const std::vector<uint8_t> content = Pattern(2 * kChunkBytes + 100);
    const fs::path made = Seal("report.txt", content);
    fs::remove(dir_ / "report.txt");
    const std::vector<uint8_t> good = ReadBytes(made);
    // middle is the offset of the second sealed chunk and last that of the third; ASSERT_GT makes
    // sure a third chunk exists.
    const size_t middle = kHeaderBytes + kSealedChunkBytes;
    const size_t last = middle + kSealedChunkBytes;
    ASSERT_GT(good.size(), last);

    using Change = std::function<void(std::vector<uint8_t>&)>;
    // flip toggles the low bit of one byte; cut truncates the bytes to a given size.
    const auto flip = [](size_t at) { return Change([at](std::vector<uint8_t>& b) { b[at] ^= 0x01; }); };
    const auto cut = [](size_t size) { return Change([size](std::vector<uint8_t>& b) { b.resize(size); }); };
    // The expected codes follow one rule. A header outside the format or the limits gives
    // NOT_SEALED. A change that keeps the header valid but stops the first chunk opening gives
    // WRONG_KEYS; this covers a changed cost, the salt, or a cut right after the header. Once the
    // first chunk opens, any later fault gives DAMAGED.
    struct Case {
        const char* what;
        Change change;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"magic", flip(0), KTF_JOB_NOT_SEALED},
        {"format version", flip(8), KTF_JOB_NOT_SEALED},
        {"passes out of the limits", flip(9), KTF_JOB_NOT_SEALED},
        {"memory within the limits", flip(13), KTF_JOB_WRONG_KEYS},
        {"salt", flip(20), KTF_JOB_WRONG_KEYS},
        {"stream header", flip(40), KTF_JOB_WRONG_KEYS},
        {"first chunk", flip(kHeaderBytes + 100), KTF_JOB_WRONG_KEYS},
        {"first chunk's tag", flip(middle - 1), KTF_JOB_WRONG_KEYS},
        {"middle chunk", flip(middle + 5000), KTF_JOB_DAMAGED},
        {"last chunk", flip(good.size() - 1), KTF_JOB_DAMAGED},
        {"cut inside the header", cut(30), KTF_JOB_NOT_SEALED},
        {"cut after the header", cut(kHeaderBytes), KTF_JOB_WRONG_KEYS},
        {"cut at a chunk boundary", cut(last), KTF_JOB_DAMAGED},
        {"cut inside the last chunk", cut(good.size() - 1), KTF_JOB_DAMAGED},
        {"cut inside a chunk", cut(middle + 100), KTF_JOB_DAMAGED},
        {"a byte added", [](std::vector<uint8_t>& b) { b.push_back(0); }, KTF_JOB_DAMAGED},
        {"the last chunk twice", [&](std::vector<uint8_t>& b) { b.insert(b.end(), good.begin() + last, good.end()); }, KTF_JOB_DAMAGED},
        {"chunks swapped", [&](std::vector<uint8_t>& b) {
             // Swaps the first and second sealed chunks, both kSealedChunkBytes long, so the chunk
             // now in first place no longer opens there.
             std::swap_ranges(b.begin() + kHeaderBytes, b.begin() + middle, b.begin() + middle); }, KTF_JOB_WRONG_KEYS},
        {"middle chunks swapped", [&](std::vector<uint8_t>& b) {
             // Inserts a second copy of the second chunk in front of the third; the first chunk
             // still opens, so the misplaced chunk counts as damage.
             b.insert(b.begin() + last, good.begin() + middle, good.begin() + last); }, KTF_JOB_DAMAGED},
    };
    // clang-format on
    engine_.eraseSource = 1;
    // One fixed name is used for every damaged copy, and the original sealed file is removed, so
    // after each refusal the directory should hold that file alone.
    const fs::path damaged = dir_ / "Zq1x9Kp2.KT4";
    fs::remove(made);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        WriteBytes(damaged, bytes);
        EXPECT_EQ(Drive(*unseal_, damaged), c.expected);
        // Even with eraseSource set above, a refusal must leave only the damaged file, unchanged
        // byte for byte.
        EXPECT_EQ(scratch_.Names(), std::vector<std::string>{damaged.filename().string()});
        EXPECT_TRUE(ReadBytes(damaged) == bytes);
    }

    WriteBytes(damaged, good);
    // Only one key differs at a time, and each wrong key alone is refused as WRONG_KEYS with
    // nothing written.
    engine_.keyword.Assign("key word-8");
    EXPECT_EQ(Drive(*unseal_, damaged), KTF_JOB_WRONG_KEYS) << "wrong keyword";
    engine_.keyword.Assign(kSealKeyword);
    engine_.theory.key.Assign("Ab3x/Q.W");
    EXPECT_EQ(Drive(*unseal_, damaged), KTF_JOB_WRONG_KEYS) << "wrong theory password";
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{damaged.filename().string()});

    engine_.theory.key.Assign(kSealTheory);
    // With both keys restored the very same file opens, so the refusals above came from the keys
    // alone.
    EXPECT_EQ(Drive(*unseal_, damaged), KTF_JOB_DONE);
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"report.txt"}) << "erased once complete";
}

TEST_F(SealedJobs, KeysAreBoundAsAPairNotAsTheirJoinedBytes)
{
    const fs::path sealed = Seal("a.txt", Pattern(10));
    fs::remove(dir_ / "a.txt");
    // The same bytes split differently between the two keys.
    engine_.theory.key.Assign("Ab3x/Q.wk");
    engine_.keyword.Assign("ey word-7");
    // If only the joined bytes were bound, this pair would open the file; WRONG_KEYS shows that
    // where one key ends and the other begins is bound too.
    EXPECT_EQ(Drive(*unseal_, sealed), KTF_JOB_WRONG_KEYS);
}

TEST_F(SealedJobs, ARestoredNameNeverReplacesAFile)
{
    const fs::path sealed = Seal("report.txt", Pattern(100));
    WriteBytes(dir_ / "report.txt", {'k', 'e', 'e', 'p'});
    // The record's name already exists, so the job stops with KTF_JOB_OUTPUT_EXISTS and the four
    // bytes stay; convertedName still names the file it would have written.
    EXPECT_EQ(Drive(*unseal_, sealed), KTF_JOB_OUTPUT_EXISTS);
    EXPECT_STREQ(engine_.convertedName, "report.txt");
    EXPECT_EQ(ReadBytes(dir_ / "report.txt"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    // Only the sealed file and the kept one remain, so no partial output is left beside them.
    EXPECT_EQ(scratch_.Names().size(), 2u);
}

TEST_F(SealedJobs, AHostileNameInsideFallsBackToTheOwnName)
{
    for (const std::string& name : {std::string("../../etc/x"), std::string("clear\x1b[2J"), std::string("")}) {
        // SealInMemory puts any record name into the stream, so names that the seal job would not
        // write still reach the unseal job.
        WriteBytes(dir_ / "Zq1x9Kp2.KT4", SealInMemory(name, {'o', 'k'}));
        ASSERT_EQ(Drive(*unseal_, dir_ / "Zq1x9Kp2.KT4"), KTF_JOB_DONE) << name;
        EXPECT_EQ(ReadBytes(dir_ / "Zq1x9Kp2"), (std::vector<uint8_t>{'o', 'k'})) << name;
        // Removed each time, or the next fallback would find Zq1x9Kp2 already there.
        fs::remove(dir_ / "Zq1x9Kp2");
    }
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"Zq1x9Kp2.KT4"});
}

TEST_F(SealedJobs, RefusedStartsTouchNothing)
{
    WriteBytes(dir_ / "a.txt", {'x'});
    WriteBytes(dir_ / "b.KT4", {'x'});
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* path;
    };
    const Case cases[] = {
        {"no keyword", [&] { engine_.keyword.Clear(); }, "a.txt"},
        {"no theory password", [&] { engine_.theory.key.Clear(); }, "a.txt"},
        {"already sealed", [] {}, "b.KT4"},
    };
    for (const Case& c : cases) {
        // Both keys are reset before each case, so each case clears at most one.
        engine_.theory.key.Assign(kSealTheory);
        engine_.keyword.Assign(kSealKeyword);
        c.set();
        // Call rather than Drive: a refused start must answer at once, without any running phase.
        EXPECT_EQ(seal_->Call((dir_ / c.path).c_str()), KTF_JOB_REFUSED) << c.what;
        EXPECT_EQ(Sorted(scratch_.Names()), Sorted({"a.txt", "b.KT4"})) << c.what;
    }
    // With no job started, a continuation call has nothing to resume, and both jobs refuse it.
    EXPECT_EQ(seal_->Call(""), KTF_JOB_REFUSED) << "nothing to continue";
    EXPECT_EQ(unseal_->Call(""), KTF_JOB_REFUSED) << "nothing to continue";
}

TEST_F(SealedJobs, AReadErrorPartwayLeavesNothing)
{
    // readFailsAfter sets a byte count past which reads of sourceName fail, as the expected
    // KTF_JOB_SOURCE_UNREADABLE shows; only the two jobs built here use these ops, while the
    // fixture's jobs keep the platform ones.
    ScriptedFileOps files;
    auto seal = std::make_unique<SealJob>(engine_, files);
    auto unseal = std::make_unique<UnsealJob>(engine_, files);
    const std::vector<uint8_t> content = Pattern(3 * kChunkBytes);
    WriteBytes(dir_ / "big.bin", content);
    files.sourceName = "big.bin";
    // The failure comes after one whole chunk of content and 10 bytes more, so sealed output may
    // already have begun; none of it may remain.
    files.readFailsAfter = kChunkBytes + 10;
    EXPECT_EQ(Drive(*seal, dir_ / "big.bin"), KTF_JOB_SOURCE_UNREADABLE);
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"big.bin"});

    files.ClearScript();
    // This seal runs through the fixture's seal_ on the platform file ops, so it reads big.bin in
    // full.
    const fs::path sealed = Seal("big.bin", content);
    fs::remove(dir_ / "big.bin");
    files.sourceName = sealed.filename().string();
    // For unsealing, the failure is set two sealed chunks into the sealed file, again partway
    // through, and again only the sealed file may remain.
    files.readFailsAfter = 2 * kSealedChunkBytes;
    EXPECT_EQ(Drive(*unseal, sealed), KTF_JOB_SOURCE_UNREADABLE);
    EXPECT_EQ(scratch_.Names(), std::vector<std::string>{sealed.filename().string()});
}

TEST_F(SealedJobs, TheDefaultCostRoundTrips)
{
    engine_.sealCost = kDefaultCost;
    const fs::path sealed = Seal("a.txt", Pattern(1000));
    const std::vector<uint8_t> bytes = ReadBytes(sealed);
    Header header;
    ASSERT_EQ(DecodeHeader(bytes.data(), bytes.size(), header), HeaderCheck::Valid);
    EXPECT_EQ(header.cost, kDefaultCost);
    // The default cost asks for at least 64 MiB, written as 64 * 1024 KiB.
    EXPECT_GE(header.cost.memKiB, 64u * 1024);
    fs::remove(dir_ / "a.txt");
    engine_.sealCost = kTestCost; // the file's own cost is what opens it
    ASSERT_EQ(Drive(*unseal_, sealed), KTF_JOB_DONE);
    EXPECT_TRUE(ReadBytes(dir_ / "a.txt") == Pattern(1000));
}

} // namespace
} // namespace ktf_test
