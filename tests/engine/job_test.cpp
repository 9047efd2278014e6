// The job objects over file operations that can be told to fail or to report another size: failures real
// files rarely show (close, sync, times, rename, a read error partway), the slice size rule at its
// 10,000,000-byte boundary without such a file, and the byte stream across slices and I/O blocks.
#include "decrypt.h"
#include "encrypt.h"
#include "job_common.h"
#include "ktfengine.h"
#include "scripted_file_ops.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ktf_test::Entries;
using ktf_test::ScriptedFileOps;

// Test data whose bytes differ from block to block.
std::vector<uint8_t> Pattern(size_t size)
{
    return ktf_test::PatternBytes(size, 11);
}

// Jobs, transforms and engine state on the heap: the transforms alone are about 600 KiB each.
class JobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ktf-jobs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        stubPath_ = (dir_ / "stub.exe").string();
        engine_ = std::make_unique<ktf::EngineState>();
        engine_->theory.key.Assign("Theory#Pass-16ch");
        engine_->keyword.Assign("keyword of twenty-two!");
        engine_->level = ktf::kLevelMiddle;
        transform_ = std::make_unique<ktf::PayloadTransform>();
        encrypt_ = std::make_unique<ktf::EncryptJob>(*engine_, files_, *transform_, stubPath_.c_str());
        decrypt_ = std::make_unique<ktf::DecryptJob>(*engine_, files_, *transform_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs a job to its end; returns the processed-byte count after each call and the last result.
    template <typename Job> std::pair<std::vector<int64_t>, int> Run(Job& job, const fs::path& path)
    {
        std::vector<int64_t> bytes;
        int result = job.Call(path.c_str());
        bytes.push_back(engine_->processedBytes);
        while (result == KTF_JOB_RUNNING) {
            result = job.Call("");
            bytes.push_back(engine_->processedBytes);
        }
        return {bytes, result};
    }

    fs::path dir_;
    std::string stubPath_;
    ScriptedFileOps files_;
    std::unique_ptr<ktf::EngineState> engine_;
    std::unique_ptr<ktf::PayloadTransform> transform_;
    std::unique_ptr<ktf::EncryptJob> encrypt_;
    std::unique_ptr<ktf::DecryptJob> decrypt_;
};

TEST(JobRules, SliceSizeBySourceSize)
{
    const std::pair<int64_t, int> cases[] = {
        {0, 1000},
        {100000, 1000},
        {100001, 5000},
        {10000000, 5000},
        {10000001, 10000},
        {3000000000, 10000},
        {int64_t{1} << 40, 10000},
    };
    for (const auto& [size, chunk] : cases)
        EXPECT_EQ(ktf::ChunkSizeFor(size), chunk) << size;
}

TEST(JobRules, RateStaysWithinZeroToHundred)
{
    struct RateCase {
        int64_t done, total;
        int rate;
    };
    const RateCase cases[] = {
        {0, 0, 100},
        {5, 0, 100},
        {0, 10, 0},
        {999, 1000, 99},
        {1000, 1000, 100},
        {1100, 1000, 100},
        {int64_t{3} << 30, int64_t{4} << 30, 75},
        {(int64_t{1} << 50) - 1, int64_t{1} << 50, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ktf::ProgressRate(c.done, c.total), c.rate) << c.done << " of " << c.total;
}

TEST_F(JobTest, SliceSizeFollowsTheSizeReadAtTheStart)
{
    // A 30,000-byte file reported as 10,000,000 bytes goes in 5000-byte slices, as 10,000,001 in 10000.
    struct SizeCase {
        int64_t reported;
        std::vector<int64_t> encryptBytes, decodeBytes;
    };
    const SizeCase cases[] = {
        {10000000, {5000, 10000, 15000, 20000, 25000, 30000, 30000}, {5000, 10000, 15000, 20000, 25000, 30000, 30000}},
        {10000001, {10000, 20000, 30000, 30000}, {10000, 20000, 30000, 30000}},
    };
    const auto source = Pattern(30000);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.reported);
        ktf_test::WriteBytes(dir_ / "data.bin", source);
        files_.sourceName = "data.bin";
        files_.reportedSize = c.reported;
        const auto [encryptBytes, encrypted] = Run(*encrypt_, dir_ / "data.bin");
        EXPECT_EQ(encrypted, KTF_JOB_DONE);
        EXPECT_EQ(encryptBytes, c.encryptBytes);
        const fs::path encryptedPath = dir_ / engine_->convertedName;
        fs::remove(dir_ / "data.bin");

        files_.sourceName = engine_->convertedName;
        const auto [decodeBytes, decoded] = Run(*decrypt_, encryptedPath);
        EXPECT_EQ(decoded, KTF_JOB_DONE);
        EXPECT_EQ(decodeBytes, c.decodeBytes);
        EXPECT_EQ(ktf_test::ReadBytes(dir_ / "data.bin"), source);
        fs::remove(encryptedPath);
    }
}

TEST_F(JobTest, PayloadIsOneTransformOverTheWholeSourceAcrossSlicesAndBlocks)
{
    const auto source = Pattern(3 * ktf::kBlockBytes + 12345);
    for (char level : {ktf::kLevelLow, ktf::kLevelMiddle, ktf::kLevelHigh}) {
        SCOPED_TRACE(level);
        engine_->level = level;
        ktf_test::WriteBytes(dir_ / "data.bin", source);
        ASSERT_EQ(encrypt_->Call((dir_ / "data.bin").c_str()), KTF_JOB_RUNNING);
        // After the first 5000 bytes with a 16-byte password the cursor stands at position 5000 % 16 + 1.
        EXPECT_EQ(engine_->theory.cursor, 9);
        while (encrypt_->Call("") == KTF_JOB_RUNNING) {
        }
        const fs::path encryptedPath = dir_ / engine_->convertedName;

        auto expected = source;
        auto whole = std::make_unique<ktf::PayloadTransform>();
        whole->Begin(engine_->theory.key, engine_->keyword, level);
        whole->Encrypt(expected.data(), expected.size());
        EXPECT_EQ(ktf_test::ReadBytes(encryptedPath), expected);
        EXPECT_EQ(engine_->theory.cursor, whole->TheoryCursor());

        fs::remove(dir_ / "data.bin");
        ASSERT_EQ(Run(*decrypt_, encryptedPath).second, KTF_JOB_DONE);
        EXPECT_EQ(ktf_test::ReadBytes(dir_ / "data.bin"), source);
        EXPECT_EQ(engine_->theory.cursor, whole->TheoryCursor());
        fs::remove(encryptedPath);
    }
}

TEST_F(JobTest, FailuresAtTheEndLeaveNoOutputAndKeepTheSource)
{
    struct EndFault {
        const char* label;
        bool ScriptedFileOps::*knob;
    };
    const EndFault faults[] = {
        {"close", &ScriptedFileOps::closeFails},
        {"sync before erasing", &ScriptedFileOps::syncFails},
        {"setting times", &ScriptedFileOps::setTimesFails},
        {"rename", &ScriptedFileOps::replaceFails},
    };
    const auto source = Pattern(7000);
    const std::vector<uint8_t> keep = {'k', 'e', 'e', 'p'};
    for (const EndFault& fault : faults) {
        for (bool decode : {false, true}) {
            SCOPED_TRACE(::testing::Message() << fault.label << (decode ? " (decode)" : " (encrypt)"));
            // A good encrypted file to decode, made before the fault is switched on.
            ktf_test::WriteBytes(dir_ / "data.bin", source);
            engine_->eraseSource = 0;
            ASSERT_EQ(Run(*encrypt_, dir_ / "data.bin").second, KTF_JOB_DONE);
            const std::string encryptedName = engine_->convertedName;
            const fs::path input = decode ? dir_ / encryptedName : dir_ / "data.bin";
            const fs::path output = decode ? dir_ / "data.bin" : dir_ / encryptedName;
            const auto inputBytes = ktf_test::ReadBytes(input);
            ktf_test::WriteBytes(output, keep);
            const auto before = Entries(dir_);

            engine_->eraseSource = 1;
            files_.*fault.knob = true;
            const int result = decode ? Run(*decrypt_, input).second : Run(*encrypt_, input).second;
            const int again = decode ? decrypt_->Call("") : encrypt_->Call("");
            files_.*fault.knob = false;

            EXPECT_EQ(result, KTF_JOB_OUTPUT_UNWRITABLE);
            EXPECT_EQ(again, KTF_JOB_OUTPUT_UNWRITABLE);
            EXPECT_EQ(Entries(dir_), before);
            EXPECT_EQ(ktf_test::ReadBytes(input), inputBytes);
            EXPECT_EQ(ktf_test::ReadBytes(output), keep);
            fs::remove_all(dir_);
            fs::create_directory(dir_);
        }
    }
}

// Failures partway, found by the thread that reads ahead or writes behind, end the job at once with their
// code and leave nothing.
TEST_F(JobTest, ReadAndWriteErrorsPartwayGiveTheirCodesAndLeaveNoOutput)
{
    ktf_test::WriteBytes(dir_ / "data.bin", Pattern(2 * ktf::kBlockBytes + 5));
    ktf_test::WriteBytes(dir_ / "abc.KT2", Pattern(2 * ktf::kBlockBytes + 5));
    ktf_test::WriteBytes(dir_ / "stub.exe", Pattern(5000));
    const auto before = Entries(dir_);
    struct Fault {
        const char* path;
        bool selfExtracting;
        bool decode;
        bool write;
        int result;
    };
    const Fault faults[] = {
        {"data.bin", false, false, false, KTF_JOB_SOURCE_UNREADABLE},
        {"abc.KT2", false, true, false, KTF_JOB_SOURCE_UNREADABLE},
        {"stub.exe", true, false, false, KTF_JOB_STUB_MISSING},
        {"data.bin", false, false, true, KTF_JOB_OUTPUT_UNWRITABLE},
        {"abc.KT2", false, true, true, KTF_JOB_OUTPUT_UNWRITABLE},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(::testing::Message() << fault.path << (fault.write ? ", write" : ", read"));
        engine_->selfExtracting = fault.selfExtracting ? 1 : 0;
        engine_->eraseSource = 1;
        if (fault.selfExtracting) {
            files_.stubReadFails = fault.path;
        } else if (fault.write) {
            files_.writeFailsAfter = ktf::kBlockBytes + 3; // partway, after the first block
        } else {
            files_.sourceName = fault.path;
            files_.readFailsAfter = ktf::kBlockBytes + 3;
        }
        const fs::path input = dir_ / (fault.decode ? "abc.KT2" : "data.bin");
        const auto [bytes, result] = fault.decode ? Run(*decrypt_, input) : Run(*encrypt_, input);
        files_.ClearScript();
        EXPECT_EQ(result, fault.result);
        if (!fault.selfExtracting) {
            EXPECT_GT(bytes.size(), 2u); // it failed partway, not at the start
        }
        EXPECT_EQ(Entries(dir_), before);
    }
}

// A file that takes the output's name while the job runs is replaced only when the rules allow it;
// otherwise it stays as it is and the job says why it failed. Unnamed outputs (the platform's files, where
// the file system has them) and named ones (the scripted files) alike.
TEST_F(JobTest, AFileThatTakesTheOutputsNameMeanwhileIsReplacedOnlyWhenAllowed)
{
    const auto source = Pattern(300000);
    const std::vector<uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    for (const bool unnamed : {false, true}) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (unnamed ? "platform files" : "named staging")
                                              << (replace ? ", replacing" : ", never replacing"));
            ktf_test::WriteBytes(dir_ / "data.bin", source);
            ktf::JobRules rules;
            rules.replaceOutput = replace;
            ktf::FileOps& ops = unnamed ? ktf::PlatformFileOps() : files_;
            ktf::EncryptJob job(*engine_, ops, *transform_, stubPath_.c_str(), rules);
            ASSERT_EQ(job.Call((dir_ / "data.bin").c_str()), KTF_JOB_RUNNING);
            const fs::path output = dir_ / engine_->convertedName;
            ktf_test::WriteBytes(output, theirs);
            int result = KTF_JOB_RUNNING;
            while (result == KTF_JOB_RUNNING)
                result = job.Call("");

            EXPECT_EQ(result, replace ? KTF_JOB_DONE : KTF_JOB_OUTPUT_UNWRITABLE);
            EXPECT_EQ(job.Files().OutputNameTaken(), !replace);
            EXPECT_EQ(ktf_test::ReadBytes(output).size(), replace ? source.size() : theirs.size());
            EXPECT_EQ(Entries(dir_), (std::set<std::string>{"data.bin", output.filename().string()}));
            fs::remove(output);
        }
    }
}

// With the erase option, a file put in the source's place while the job ran (an editor saving, a rename
// over it) was never read: it stays, and the job says the source was kept. Both directions.
TEST_F(JobTest, AFileThatReplacedTheSourceMeanwhileIsNeverErased)
{
    const auto source = Pattern(300000);
    const std::vector<uint8_t> saved = {'s', 'a', 'v', 'e', 'd'};
    for (const bool decode : {false, true}) {
        SCOPED_TRACE(decode ? "decode" : "encrypt");
        ktf_test::WriteBytes(dir_ / "data.bin", source);
        engine_->eraseSource = 0;
        ASSERT_EQ(Run(*encrypt_, dir_ / "data.bin").second, KTF_JOB_DONE);
        const fs::path encrypted = dir_ / engine_->convertedName;
        const fs::path input = decode ? encrypted : dir_ / "data.bin";
        const fs::path output = decode ? dir_ / "data.bin" : encrypted;
        const auto expected = ktf_test::ReadBytes(output);
        fs::remove(output);

        engine_->eraseSource = 1;
        const int first = decode ? decrypt_->Call(input.c_str()) : encrypt_->Call(input.c_str());
        ASSERT_EQ(first, KTF_JOB_RUNNING);
        ktf_test::WriteBytes(dir_ / "saved.tmp", saved);
        fs::rename(dir_ / "saved.tmp", input);
        int result = KTF_JOB_RUNNING;
        while (result == KTF_JOB_RUNNING)
            result = decode ? decrypt_->Call("") : encrypt_->Call("");

        EXPECT_EQ(result, KTF_JOB_SOURCE_KEPT);
        const ktf::JobFiles& files = decode ? decrypt_->Files() : encrypt_->Files();
        EXPECT_EQ(files.SourceErasure(), ktf::Erasure::KeptChanged);
        EXPECT_EQ(ktf_test::ReadBytes(input), saved);
        EXPECT_EQ(ktf_test::ReadBytes(output), expected);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
}

TEST_F(JobTest, ASourceThatCannotBeErasedStaysAndTheJobSaysSo)
{
    ktf_test::WriteBytes(dir_ / "data.bin", Pattern(3000));
    engine_->eraseSource = 1;
    files_.removeSourceFails = true;
    files_.sourceName = "data.bin";
    EXPECT_EQ(Run(*encrypt_, dir_ / "data.bin").second, KTF_JOB_SOURCE_KEPT);
    EXPECT_EQ(encrypt_->Call(""), KTF_JOB_SOURCE_KEPT);
    const std::string encrypted = engine_->convertedName;
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"data.bin", encrypted}));

    fs::rename(dir_ / "data.bin", dir_ / "data.kept");
    files_.sourceName = encrypted;
    EXPECT_EQ(Run(*decrypt_, dir_ / encrypted).second, KTF_JOB_SOURCE_KEPT);
    EXPECT_EQ(decrypt_->Call(""), KTF_JOB_SOURCE_KEPT);
    EXPECT_EQ(ktf_test::ReadBytes(dir_ / "data.bin"), Pattern(3000));
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"data.bin", "data.kept", encrypted}));
}

// Where no unnamed file is made (these file operations always name it), the temporary output is owner-only
// while it is written, whatever the umask; the finished output has the source's bits.
TEST_F(JobTest, ANamedTemporaryOutputIsOwnerOnly)
{
    const ktf_test::ScopedUmask openToAll(0);
    ktf_test::WriteBytes(dir_ / "data.bin", Pattern(300000));
    fs::permissions(dir_ / "data.bin", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(encrypt_->Call((dir_ / "data.bin").c_str()), KTF_JOB_RUNNING);
    auto entries = Entries(dir_);
    entries.erase("data.bin");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ktf_test::PermissionBits(dir_ / *entries.begin()), 0600u);
    while (encrypt_->Call("") == KTF_JOB_RUNNING) {
    }
    EXPECT_EQ(ktf_test::PermissionBits(dir_ / engine_->convertedName), 0640u);
}

} // namespace
