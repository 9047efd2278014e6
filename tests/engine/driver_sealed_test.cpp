// The sealed level through the library's exports, as the application drives a job: the new exports
// report progress like the others, and the exports of levels 1 to 3 behave as they always did with it.
#include "driver_fixture.h"

#include <fstream>

namespace ktf_test {
namespace {

// Each sealed test starts from the cheapest cost SetSealCost takes: the last test shows that 0
// operations and 7 memory units are refused, while 1 and 8 are accepted.
class SealedExports : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // If this were refused, the engine would keep its default cost. The assert stops the test
        // there instead.
        ASSERT_EQ(SetSealCost(1, 8), 1);
    }
};

// Calls SealCipher the way the application does: first with the path, then with empty calls until
// the result is not 0.
std::vector<Call> DriveSeal(const std::string& path)
{
    return Drive([](const char* p) { return SealCipher(p); }, path);
}

std::vector<Call> DriveUnseal(const std::string& path)
{
    return Drive([](const char* p) { return UnsealCipher(p); }, path);
}

TEST_F(SealedExports, SealAndUnsealReportProgressSliceBySlice)
{
    const std::vector<uint8_t> content = PatternBytes(3 << 20, 4);
    WriteBytes(dir_ / "film.bin", content);
    // With erase on, film.bin is removed once the seal is done. That is why the folder then holds
    // only the sealed file.
    Options('3', false, true); // the erase option applies; the level does not
    const std::vector<Call> seal = DriveSeal((dir_ / "film.bin").string());
    ASSERT_EQ(seal.back().result, KTF_JOB_DONE);
    const std::string sealed = GetConvName();
    EXPECT_EQ(Entries(dir_), std::set<std::string>{sealed});
    const std::vector<Call> unseal = DriveUnseal((dir_ / sealed).string());
    ASSERT_EQ(unseal.back().result, KTF_JOB_DONE);
    EXPECT_STREQ(GetConvName(), "film.bin");
    EXPECT_EQ(GetProcBytes64(), static_cast<long long>(content.size()));
    EXPECT_TRUE(ReadBytes(dir_ / "film.bin") == content);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"film.bin"});

    // The source is 3 MiB, so both jobs should take several slices. Rate and byte count must never
    // go down, and the rate must end at 100.
    for (const std::vector<Call>* calls : {&seal, &unseal}) {
        EXPECT_GT(calls->size(), 3u) << "more than one slice";
        EXPECT_EQ(calls->back().rate, 100);
        for (size_t i = 1; i < calls->size(); ++i) {
            EXPECT_GE((*calls)[i].rate, (*calls)[i - 1].rate) << i;
            EXPECT_GE((*calls)[i].bytes, (*calls)[i - 1].bytes) << i;
        }
    }
}

TEST_F(SealedExports, TheOlderExportsDoNotTakeLevelFour)
{
    // '4' is refused through SetExType. The level stays at the '3' that SetUp's reset left.
    EXPECT_EQ(SetExType('4'), 0);
    EXPECT_EQ(GetExType(), '3');
    WriteBytes(dir_ / "a.txt", {'x'});
    ASSERT_EQ(DriveSeal((dir_ / "a.txt").string()).back().result, KTF_JOB_DONE);
    const std::string sealed = GetConvName();
    // RtnCipher knows no ".KT4": refused as any name without a level extension, nothing written.
    EXPECT_EQ(RtnCipher((dir_ / sealed).c_str(), 8), KTF_JOB_REFUSED);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.txt", sealed}));
    // UnsealCipher refuses what is not sealed, whatever its name.
    std::ofstream(dir_ / "fake.KT4") << "not sealed at all, just named so";
    EXPECT_EQ(UnsealCipher((dir_ / "fake.KT4").c_str()), KTF_JOB_NOT_SEALED);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.txt", sealed, "fake.KT4"}));
}

TEST_F(SealedExports, ASelfExtractingSealCopiesTheReceiverInTheCurrentFolderOrTheChosenOne)
{
    WriteBytes(dir_ / "a.txt", {'x', 'y'});
    // The stub that PutStub writes is named ktfunseal.exe, not the sealed receiver's file name. So
    // a self-extracting seal finds no receiver and writes nothing.
    PutStub(1000); // the old stub is no receiver of sealed files
    ASSERT_EQ(SetExtract(1), 1);
    EXPECT_EQ(DriveSeal((dir_ / "a.txt").string()).back().result, KTF_JOB_STUB_MISSING);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.txt", "ktfunseal.exe"}));

    // Seals a.txt again and checks the result. The output must be named with ".KT4.exe", begin
    // with the receiver's bytes and have more bytes after them.
    const auto sealWith = [&](const std::vector<uint8_t>& receiver) {
        EXPECT_EQ(DriveSeal((dir_ / "a.txt").string()).back().result, KTF_JOB_DONE);
        const std::string name = GetConvName();
        EXPECT_EQ(name.substr(name.size() - 8), ".KT4.exe");
        const std::vector<uint8_t> bytes = ReadBytes(dir_ / name);
        EXPECT_TRUE(bytes.size() > receiver.size() && std::equal(receiver.begin(), receiver.end(), bytes.begin()));
        return name;
    };
    const std::vector<uint8_t> standard = PatternBytes(3000, 1), chosen = PatternBytes(2000, 2);
    WriteBytes(dir_ / KTF_SEALED_STUB_FILE_NAME, standard);
    WriteBytes(dir_ / "chosen", chosen);
    // The receivers come in this order: the standard one from the current folder, the one
    // SetStubPath names, then the standard one again after an empty path.
    const std::string first = sealWith(standard);
    ASSERT_EQ(SetStubPath((dir_ / "chosen").c_str()), 1);
    sealWith(chosen);
    ASSERT_EQ(SetStubPath(""), 1);
    sealWith(standard);

    // With a.txt gone, the a.txt checked below can only come from unsealing the first output.
    fs::remove(dir_ / "a.txt");
    ASSERT_EQ(DriveUnseal((dir_ / first).string()).back().result, KTF_JOB_DONE);
    EXPECT_STREQ(GetConvName(), "a.txt");
    EXPECT_EQ(ReadBytes(dir_ / "a.txt"), (std::vector<uint8_t>{'x', 'y'}));
}

TEST_F(SealedExports, TheSealCostStaysWithinWhatReadersTake)
{
    int ops = 0, mem = 0;
    struct Case {
        int ops, mem, accepted;
    };
    // Every case starts from 2 and 64. Accepted values are 1 to 16 operations and 8 to 1 << 20
    // memory. A refused pair leaves both values alone, so {17, 8} still reads back 2 and 64.
    for (const Case& c : {Case{1, 8, 1}, Case{16, 1 << 20, 1}, Case{0, 8, 0}, Case{17, 8, 0}, Case{1, 7, 0},
                          Case{1, (1 << 20) + 1, 0}, Case{-1, -1, 0}}) {
        ASSERT_EQ(SetSealCost(2, 64), 1);
        EXPECT_EQ(SetSealCost(c.ops, c.mem), c.accepted) << c.ops << " " << c.mem;
        GetSealCost(&ops, &mem);
        EXPECT_EQ(ops, c.accepted ? c.ops : 2) << c.ops << " " << c.mem;
        EXPECT_EQ(mem, c.accepted ? c.mem : 64) << c.ops << " " << c.mem;
    }
    // ktfinit puts the cost back to its default of 3 operations.
    ktfinit();
    GetSealCost(&ops, &mem);
    EXPECT_EQ(ops, 3);
    EXPECT_GE(mem, 64 * 1024) << "at least 64 MiB by default";
    EXPECT_EQ(SetSealCost(1, 8), 1);
    // 0, 0 is accepted as a request for the default, even though 0 operations paired with any
    // other memory value is refused.
    EXPECT_EQ(SetSealCost(0, 0), 1);
    GetSealCost(&ops, &mem);
    EXPECT_EQ(ops, 3) << "0, 0 is the default";
}

} // namespace
} // namespace ktf_test
