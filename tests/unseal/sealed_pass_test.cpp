// The sealed receiver's pass over a self-extracting sealed file: it restores into its own folder under the
// name sealed inside, or writes nothing.
#include "sealed_maker.h"
#include "sealed_pass.h"
#include "sfx_maker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ktf::unseal {
namespace {

namespace fs = std::filesystem;
using test::Entries;
using test::Key;
using test::PatternBytes;
using test::ReadBytes;
using test::ScratchDir;

// The last write time, in nanoseconds since 1970, sealed into every file here and expected back on
// the restored file; passing it explicitly ties the checks to this constant rather than to
// SealBytes' default.
constexpr int64_t kSealedWrite = 1104537600123456789;
// The receiver's own file name: tests expect it to stay the folder's only entry when nothing is
// restored, and expect no fallback name to equal it.
const char kOwnName[] = "Q7fK2mZp.KT4.exe";
const std::vector<uint8_t> kProgram(3000, 0x90); // stands for the receiver program's bytes

// A scratch folder "in" holding one self-extracting file of kProgram and a sealed part. Members
// are initialised in declaration order, so dir must stay first, because folder and own are built
// from its path.
struct Receiver {
    ScratchDir dir;
    fs::path folder = dir.Path() / "in";
    fs::path own = folder / kOwnName;

    // The key defaults match Run's, so a Receiver made and run with defaults opens.
    Receiver(const std::vector<uint8_t>& content, const std::string& innerName, const char* theory = "Pw",
             const char* keyword = "kw")
    {
        fs::create_directory(folder);
        test::WriteSelfExtracting(own, kProgram, test::SealBytes(content, innerName, theory, keyword, kSealedWrite));
    }

    PassReport Run(const char* theory = "Pw", const char* keyword = "kw") const
    {
        // The fourth argument is the progress callback, as the cancel test shows, and it is left
        // null here along with the fifth.
        return RunSealedPass(PlatformFileOps(), own.c_str(), Key(theory), Key(keyword), nullptr, nullptr);
    }
};

TEST(SealedPass, RestoresTheSealedNameBytesAndTimeIntoItsFolder)
{
    // Sizes 0, 5000 and (1 << 16) * 2 + 9 = 131081, just over twice 65536 bytes, so both the empty
    // case and a long content are covered.
    for (const size_t size : {size_t{0}, size_t{5000}, (size_t{1} << 16) * 2 + 9}) {
        SCOPED_TRACE(size);
        // The size also serves as PatternBytes' second argument.
        const auto original = PatternBytes(size, static_cast<uint32_t>(size));
        const Receiver receiver(original, "Report 2004.txt");
        const auto ownBytes = ReadBytes(receiver.own);
        const PassReport report = receiver.Run();
        ASSERT_EQ(report.outcome, PassOutcome::Restored);
        EXPECT_EQ(fs::path(report.restoredPath), receiver.folder / "Report 2004.txt");
        EXPECT_EQ(ReadBytes(receiver.folder / "Report 2004.txt"), original);
        EXPECT_EQ(test::LastWriteNanos(receiver.folder / "Report 2004.txt"), kSealedWrite);
        // Exactly the own file and the restored one: no other file may be left in the folder.
        EXPECT_EQ(Entries(receiver.folder), (std::set<std::string>{kOwnName, "Report 2004.txt"}));
        EXPECT_EQ(ReadBytes(receiver.own), ownBytes) << "the receiver itself is unchanged";
    }
}

TEST(SealedPass, WrongKeysWriteNothingAndAreReportedAsSuch)
{
    const Receiver receiver(PatternBytes(200000, 1), "notes.txt", "Pw", "kw");
    // Three wrong pairs: a case change in the keyword, a case change in the theory, and the two
    // keys swapped. Each must read as WrongKeys and leave only the own file.
    for (const auto& [theory, keyword] : {std::pair{"Pw", "kW"}, std::pair{"pw", "kw"}, std::pair{"kw", "Pw"}}) {
        const PassReport report = receiver.Run(theory, keyword);
        EXPECT_EQ(report.outcome, PassOutcome::WrongKeys);
        EXPECT_NE(PassErrorText(report.outcome), nullptr);
        EXPECT_EQ(Entries(receiver.folder), std::set<std::string>{kOwnName});
    }
    EXPECT_EQ(receiver.Run().outcome, PassOutcome::Restored) << "the right keys still open it";
}

// A change anywhere after the first chunk, or in what locates the sealed part, keeps nothing.
TEST(SealedPass, DamageKeepsNothing)
{
    using Bytes = std::vector<uint8_t>;
    // Offsets within the sealed part: each chunk spans 65553 bytes, counted from kFirst on.
    constexpr long kChunk = 65553;
    constexpr long kFirst = 57; // the first chunk's offset in the sealed part
    // sealed damage is applied before WriteSelfExtracting, so the trailer is written to fit the
    // damaged part. file damage is applied to the finished file, so the trailer or the tail no
    // longer matches.
    struct Damage {
        const char* name;
        void (*sealed)(Bytes&); // on the sealed part, the trailer then made to match
        void (*file)(Bytes&);   // on the whole file
        PassOutcome outcome;
    };
    const auto none = [](Bytes&) {};
    // ByteInTheLastChunk flips a bit at 57 + 2 × 65553 + 5 = 131168, five bytes into the third
    // chunk. LastChunkLeftOut's resize to kFirst + 2 × kChunk treats that third chunk as the last.
    const Damage damages[] = {
        {"ByteInTheLastChunk", [](Bytes& b) { b[kFirst + 2 * kChunk + 5] ^= 0x40; }, none, PassOutcome::Damaged},
        {"SecondChunkLeftOut", [](Bytes& b) { b.erase(b.begin() + kFirst + kChunk, b.begin() + kFirst + 2 * kChunk); },
         none, PassOutcome::Damaged},
        {"LastChunkLeftOut", [](Bytes& b) { b.resize(kFirst + 2 * kChunk); }, none, PassOutcome::Damaged},
        {"BytesAfterTheLastChunk", [](Bytes& b) { b.push_back(0); }, none, PassOutcome::Damaged},
        {"CutShort", none, [](Bytes& b) { b.erase(b.end() - 30, b.end()); }, PassOutcome::Damaged},
        {"TrailerChanged", none, [](Bytes& b) { b[b.size() - 9] ^= 1; }, PassOutcome::Damaged},
        {"ByteInTheFirstChunk", [](Bytes& b) { b[kFirst + 10] ^= 1; }, none,
         PassOutcome::WrongKeys}, // cannot be told from other keys
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // The constructor's file is replaced below, so its empty content and empty name do not
        // matter.
        const Receiver receiver({}, "");
        // 2 × 65536 + 100 = 131172 bytes of content, sealed with the header's default time.
        Bytes sealed = test::SealBytes(PatternBytes((size_t{1} << 16) * 2 + 100, 2), "data.bin", "Pw", "kw");
        d.sealed(sealed);
        test::WriteSelfExtracting(receiver.own, kProgram, sealed);
        // The file is read back and rewritten so that file damage can reach the program and the
        // trailer too.
        Bytes bytes = ReadBytes(receiver.own);
        d.file(bytes);
        test::WriteBytes(receiver.own, bytes);
        EXPECT_EQ(receiver.Run().outcome, d.outcome);
        // Whatever the damage, no partial output may remain.
        EXPECT_EQ(Entries(receiver.folder), std::set<std::string>{kOwnName});
    }
}

// A name sealed inside is only trusted as a plain file name: anything that could leave the folder or
// drive a terminal falls back to a name made from the receiver's own, in its folder.
TEST(SealedPass, HostileSealedNamesStayInTheFolder)
{
    // The names climb out of the folder, are absolute, have a folder part, are a dot entry, are
    // empty, or carry a newline or an ESC sequence. Each must still restore.
    for (const std::string hostile :
         {"../x", "../../etc/passwd", "/tmp/abs", "sub/dir", "..", ".", "", "a\nb", "\x1b[2Jx"}) {
        SCOPED_TRACE(hostile);
        const Receiver receiver(PatternBytes(700, 3), hostile);
        const PassReport report = receiver.Run();
        ASSERT_EQ(report.outcome, PassOutcome::Restored);
        const fs::path restored(report.restoredPath);
        // The restored file sits directly in the receiver's folder, whatever the sealed name said.
        EXPECT_EQ(restored.parent_path(), receiver.folder);
        // A fallback name must not take the receiver's own name.
        EXPECT_NE(restored.filename().string(), kOwnName);
        EXPECT_EQ(ReadBytes(restored), PatternBytes(700, 3));
        EXPECT_EQ(Entries(receiver.folder).size(), 2u);
        // The scratch root must hold only "in", so "../x" has made no x beside it.
        EXPECT_EQ(Entries(receiver.dir.Path()), std::set<std::string>{"in"}) << "nothing beside the folder";
    }
}

TEST(SealedPass, AFileOfTheSealedNameIsKept)
{
    const Receiver receiver(PatternBytes(900, 4), "report.txt");
    // A file already holds the sealed name before the pass runs.
    test::WriteBytes(receiver.folder / "report.txt", {'m', 'i', 'n', 'e'});
    const PassReport report = receiver.Run();
    EXPECT_EQ(report.outcome, PassOutcome::OutputExists);
    // restoredPath still names the path that was in the way, though the outcome is not Restored.
    EXPECT_EQ(fs::path(report.restoredPath), receiver.folder / "report.txt");
    EXPECT_EQ(ReadBytes(receiver.folder / "report.txt"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_EQ(Entries(receiver.folder), (std::set<std::string>{kOwnName, "report.txt"}));
}

TEST(SealedPass, CancelledOnProgressWritesNothing)
{
    const Receiver receiver(PatternBytes(300000, 5), "big.bin");
    // The callback returns false, and the test expects the pass to report this as Cancelled. The
    // 300000 bytes give the pass progress to report.
    const PassReport report = RunSealedPass(
        PlatformFileOps(), receiver.own.c_str(), Key("Pw"), Key("kw"), [](int, void*) { return false; }, nullptr);
    EXPECT_EQ(report.outcome, PassOutcome::Cancelled);
    EXPECT_EQ(Entries(receiver.folder), std::set<std::string>{kOwnName});
}

TEST(SealedPass, WithoutItsOwnPathNothingIsRead)
{
    // With no own path there is nothing to open, and the outcome is OwnFileUnreadable.
    const PassReport report = RunSealedPass(PlatformFileOps(), nullptr, Key("Pw"), Key("kw"), nullptr, nullptr);
    EXPECT_EQ(report.outcome, PassOutcome::OwnFileUnreadable);
}

} // namespace
} // namespace ktf::unseal
