// Self-extracting sealed files: a receiver program, the sealed part and the trailer that locates it. Made
// and opened on real files; hostile trailers, cut files and changed bytes are refused with nothing written.
#include "ktfengine.h"
#include "seal_job.h"
#include "sealed_place.h"
#include "sealed_test_support.h"
#include "sealed_trailer.h"
#include "test_files.h"
#include "unseal_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ktf_test {
namespace {

using namespace ktf::sealed;

// The same driver as in the jobs tests: the path starts the job, and empty-path calls continue it
// while it runs.
template <typename Job> int Drive(Job& job, const fs::path& path)
{
    int result = job.Call(path.c_str());
    while (result == KTF_JOB_RUNNING)
        result = job.Call("");
    return result;
}

// Starts like an ELF image; a receiver is never run here.
std::vector<uint8_t> Program(size_t size)
{
    // Pattern bytes from seed 9, with the four ELF magic bytes copied over the start, so size must
    // be at least 4.
    std::vector<uint8_t> bytes = PatternBytes(size, 9);
    const uint8_t elf[] = {0x7F, 'E', 'L', 'F'};
    std::copy(std::begin(elf), std::end(elf), bytes.begin());
    return bytes;
}

// Lays out a self-extracting file by hand: the program, the sealed part, then a trailer recording
// the program's size as the sealed offset together with the sealed size, the fit that
// DecodeTrailer requires in the format test.
std::vector<uint8_t> Trailed(const std::vector<uint8_t>& program, const std::vector<uint8_t>& sealed)
{
    std::vector<uint8_t> bytes(program.size() + sealed.size() + kTrailerBytes);
    std::copy(program.begin(), program.end(), bytes.begin());
    std::copy(sealed.begin(), sealed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(program.size()));
    // The trailer takes the last kTrailerBytes of the buffer, which was sized to hold it.
    EncodeTrailer({program.size(), sealed.size()}, bytes.data() + bytes.size() - kTrailerBytes);
    return bytes;
}

class SealedPrograms : public ::testing::Test {
protected:
    SealedPrograms()
    {
        engine_.theory.key.Assign(kSealTheory);
        engine_.keyword.Assign(kSealKeyword);
        engine_.sealCost = kTestCost;
        // selfExtracting puts the receiver named by stubPath in front of each seal; its 5000 bytes
        // become the sealed offset that the tests expect.
        engine_.selfExtracting = 1;
        engine_.stubPathChosen = true;
        const std::string path = program_.string();
        std::copy(path.begin(), path.end() + 1, engine_.stubPath);
        // Written once per fixture; tests that change stubPath point it at other files in
        // programs_.
        WriteBytes(program_, Program(5000));
    }

    // DescribeSealedFile must succeed even for files it reports as NotSealed, as the hostile cases
    // rely on; kind and check carry the verdict.
    SealedDescription Describe(const fs::path& path)
    {
        SealedDescription description;
        EXPECT_TRUE(DescribeSealedFile(ktf::PlatformFileOps(), path.c_str(), description)) << path;
        return description;
    }

    ScratchDir scratch_;
    // A second scratch directory keeps receivers out of scratch_, so scratch_.Names() lists only
    // what the jobs write.
    ScratchDir programs_;
    const fs::path dir_ = scratch_.Path();
    const fs::path program_ = programs_.Path() / "receiver";
    ktf::EngineState engine_;
    std::unique_ptr<SealJob> seal_ = std::make_unique<SealJob>(engine_, ktf::PlatformFileOps());
    std::unique_ptr<UnsealJob> unseal_ = std::make_unique<UnsealJob>(engine_, ktf::PlatformFileOps());
};

TEST_F(SealedPrograms, TheSealedPartFollowsTheProgramAndOpensWithoutRunningIt)
{
    for (size_t size : {size_t{0}, kChunkBytes + 7}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> content = PatternBytes(size, 3);
        WriteBytes(dir_ / "plan.txt", content);
        ASSERT_EQ(Drive(*seal_, dir_ / "plan.txt"), KTF_JOB_DONE);
        const std::string name = engine_.convertedName;
        ASSERT_GT(name.size(), 4u);
        // A self-extracting seal ends in .exe, with a random sealed name in front of it.
        EXPECT_EQ(name.substr(name.size() - 4), ".exe");
        EXPECT_TRUE(IsRandomSealedName(name.substr(0, name.size() - 4))) << name;
        EXPECT_EQ(Sorted(scratch_.Names()), Sorted({"plan.txt", name}));
        // 0100 is the owner's execute bit.
        EXPECT_EQ(PermissionBits(dir_ / name) & 0100, 0100u) << "a program its owner may run";

        const std::vector<uint8_t> bytes = ReadBytes(dir_ / name);
        ASSERT_GT(bytes.size(), 5000 + kHeaderBytes + kTrailerBytes);
        // The receiver is copied unchanged in front of the sealed part, so its 5000 bytes are the
        // sealed offset.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 5000, Program(5000).begin()));
        Trailer trailer;
        ASSERT_TRUE(DecodeTrailer(bytes.data() + bytes.size() - kTrailerBytes, kTrailerBytes, bytes.size(), trailer));
        EXPECT_EQ(trailer.sealedOffset, 5000u);
        EXPECT_TRUE(HasSealedMagic(bytes.data() + 5000, kHeaderBytes));
        const SealedDescription description = Describe(dir_ / name);
        EXPECT_EQ(description.kind, SealedKind::SelfExtracting);
        EXPECT_EQ(description.check, HeaderCheck::Valid);
        // The description takes the receiver size and the header's cost from the file without
        // opening the stream.
        EXPECT_EQ(description.receiverBytes, 5000u);
        EXPECT_EQ(description.header.cost, kTestCost);

        fs::remove(dir_ / "plan.txt");
        ASSERT_EQ(Drive(*unseal_, dir_ / name), KTF_JOB_DONE);
        EXPECT_STREQ(engine_.convertedName, "plan.txt");
        EXPECT_EQ(engine_.processedBytes, static_cast<int64_t>(size));
        EXPECT_TRUE(ReadBytes(dir_ / "plan.txt") == content);
        // 0111 covers execute for owner, group and others; the restored file gets none of them.
        EXPECT_EQ(PermissionBits(dir_ / "plan.txt") & 0111, 0u) << "the content is no program";
        fs::remove(dir_ / "plan.txt");
        fs::remove(dir_ / name);
    }
}

TEST_F(SealedPrograms, AnUnfitProgramIsRefusedWithNothingWritten)
{
    WriteBytes(dir_ / "plan.txt", {'x'});
    fs::create_directory(programs_.Path() / "folder");
    WriteBytes(programs_.Path() / "empty", {});
    WriteBytes(programs_.Path() / "huge", {});
    // One byte over kMaxProgramBytes.
    fs::resize_file(programs_.Path() / "huge", kMaxProgramBytes + 1); // sparse: no disk to speak of
    // A missing path, a folder, an empty file and an oversized one are each refused as
    // KTF_JOB_STUB_MISSING, and plan.txt stays alone in the directory.
    for (const char* name : {"missing", "folder", "empty", "huge"}) {
        const std::string path = (programs_.Path() / name).string();
        std::copy(path.begin(), path.end() + 1, engine_.stubPath);
        EXPECT_EQ(Drive(*seal_, dir_ / "plan.txt"), KTF_JOB_STUB_MISSING) << name;
        EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"plan.txt"}) << name;
    }
}

TEST_F(SealedPrograms, HostileTrailersCutFilesAndDamageOpenNothing)
{
    WriteBytes(dir_ / "report.txt", PatternBytes(2 * kChunkBytes + 100, 5));
    ASSERT_EQ(Drive(*seal_, dir_ / "report.txt"), KTF_JOB_DONE);
    const fs::path made = dir_ / engine_.convertedName;
    const std::vector<uint8_t> good = ReadBytes(made);
    fs::remove(made);
    // The fixture's receiver is 5000 bytes long, so that is where the sealed part starts.
    const uint64_t program = 5000;
    const uint64_t sealed = good.size() - program - kTrailerBytes;
    const std::vector<uint8_t> sealedPart(good.begin() + program, good.end() - kTrailerBytes);

    using Change = std::function<void(std::vector<uint8_t>&)>;
    const auto flip = [](size_t at) { return Change([at](std::vector<uint8_t>& b) { b[at] ^= 0x01; }); };
    const auto cut = [](size_t size) { return Change([size](std::vector<uint8_t>& b) { b.resize(size); }); };
    // Rewrites the last kTrailerBytes with a trailer of the given offset and size and leaves every
    // other byte as it is; in the wrap case UINT64_MAX - 10 plus program + sealed + 11 overflows
    // to exactly program + sealed.
    const auto retrail = [](uint64_t offset, uint64_t bytes) {
        return Change([offset, bytes](std::vector<uint8_t>& b) {
            EncodeTrailer({offset, bytes}, b.data() + b.size() - kTrailerBytes);
        });
    };
    // Ten bytes into the first chunk, past the receiver and the sealed header.
    const size_t firstChunk = program + kHeaderBytes + 10;
    // A changed receiver byte still opens. Trailer faults make the file NotSealed, both to
    // DescribeSealedFile and to the job. Once the trailer fits, faults in the sealed part follow
    // the plain-file rule: a header version gives NOT_SEALED, the first chunk gives WRONG_KEYS,
    // and later faults give DAMAGED.
    struct Case {
        const char* what;
        Change change;
        int expected;
        SealedKind kind;
    };
    const SealedKind none = SealedKind::NotSealed, sfx = SealedKind::SelfExtracting;
    // clang-format off
    const Case cases[] = {
        {"receiver bytes changed", flip(100), KTF_JOB_DONE, sfx},
        {"the sealed part alone", [&](std::vector<uint8_t>& b) { b = sealedPart; }, KTF_JOB_DONE, SealedKind::Sealed},
        {"offset beyond the file", retrail(uint64_t{1} << 62, sealed), KTF_JOB_NOT_SEALED, none},
        {"offset and size wrapping around", retrail(UINT64_MAX - 10, program + sealed + 11), KTF_JOB_NOT_SEALED, none},
        {"offset at the program's bytes", retrail(1, program + sealed - 1), KTF_JOB_NOT_SEALED, none},
        {"offset inside the sealed part", retrail(program + kHeaderBytes, sealed - kHeaderBytes), KTF_JOB_NOT_SEALED, none},
        {"offset zero", retrail(0, program + sealed), KTF_JOB_NOT_SEALED, none},
        {"sizes that do not add up", retrail(program, sealed - 1), KTF_JOB_NOT_SEALED, none},
        {"trailer version", flip(good.size() - 17), KTF_JOB_NOT_SEALED, none},
        {"cut by a byte", cut(good.size() - 1), KTF_JOB_NOT_SEALED, none},
        {"trailer cut off", cut(good.size() - kTrailerBytes), KTF_JOB_NOT_SEALED, none},
        {"shorter than a trailer", cut(10), KTF_JOB_NOT_SEALED, none},
        {"a byte after the trailer", [](std::vector<uint8_t>& b) { b.push_back(0); }, KTF_JOB_NOT_SEALED, none},
        {"chunks cut, trailer made to match", [&](std::vector<uint8_t>& b) {
             // Drops the last 1000 bytes of the sealed part and rewrites the trailer for the
             // shorter size, so the trailer fits and only the stream's missing end can refuse the
             // file.
             b.erase(b.end() - kTrailerBytes - 1000, b.end() - kTrailerBytes);
             retrail(program, sealed - 1000)(b); }, KTF_JOB_DAMAGED, sfx},
        {"sealed header's version", flip(program + 8), KTF_JOB_NOT_SEALED, sfx},
        {"first chunk changed", flip(firstChunk), KTF_JOB_WRONG_KEYS, sfx},
        {"last chunk changed", flip(good.size() - kTrailerBytes - 1), KTF_JOB_DAMAGED, sfx},
        {"a plain sealed file with a trailer after it", [&](std::vector<uint8_t>& b) {
             // The sealed part followed by the old trailer, whose parts add up to 5000 bytes more
             // than this file holds; it is read as a plain sealed file, and the trailer bytes
             // become extra stream bytes.
             b = sealedPart;
             b.insert(b.end(), good.end() - kTrailerBytes, good.end()); }, KTF_JOB_DAMAGED, SealedKind::Sealed},
    };
    // clang-format on
    engine_.eraseSource = 1;
    // The name carries both .KT4 and .exe.
    const fs::path file = dir_ / "Zq1x9Kp2.KT4.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // report.txt is removed before each case, because a case that opens writes it again and
        // would otherwise meet an existing file.
        fs::remove(dir_ / "report.txt");
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        WriteBytes(file, bytes);
        // The kind comes from DescribeSealedFile before any unsealing, so a file can still count
        // as self-extracting while its sealed header's version is wrong.
        EXPECT_EQ(Describe(file).kind, c.kind);
        EXPECT_EQ(Drive(*unseal_, file), c.expected);
        if (c.expected == KTF_JOB_DONE) {
            // With eraseSource set, a successful open leaves only report.txt.
            EXPECT_EQ(scratch_.Names(), std::vector<std::string>{"report.txt"});
            EXPECT_TRUE(ReadBytes(dir_ / "report.txt") == PatternBytes(2 * kChunkBytes + 100, 5));
        } else {
            // Any refusal leaves just the changed file, unchanged.
            EXPECT_EQ(scratch_.Names(), std::vector<std::string>{file.filename().string()});
            EXPECT_TRUE(ReadBytes(file) == bytes);
        }
    }
}

TEST_F(SealedPrograms, AHostileNameInsideFallsBackToTheOwnNameLessItsExtensions)
{
    const fs::path file = dir_ / "Zq1x9Kp2.KT4.exe";
    // A 300-byte receiver in front of a stream whose record names "../x", with the trailer placed
    // by Trailed.
    WriteBytes(file, Trailed(Program(300), SealInMemory("../x", {'o', 'k'})));
    ASSERT_EQ(Drive(*unseal_, file), KTF_JOB_DONE);
    // The fallback drops both .exe and .KT4 from the file's own name.
    EXPECT_EQ(ReadBytes(dir_ / "Zq1x9Kp2"), (std::vector<uint8_t>{'o', 'k'}));
}

} // namespace
} // namespace ktf_test
