// What the drivers leave on disk: round trips restoring name, bytes and times; names; refusals; the erase
// option; the self-extracting layout and permissions; the staged output.
#include "driver_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace ktf_test {
namespace {

constexpr char kLevels[] = {'F', '2', '3'};

// Times with nanoseconds, last access before last write as after a normal edit.
constexpr timespec kAccess = {1000000000, 123456789};
constexpr timespec kWrite = {1200000000, 987654321};

void SetTimes(const fs::path& path)
{
    const timespec times[2] = {kAccess, kWrite};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void ExpectTimes(const fs::path& path, const timespec& access = kAccess, const timespec& write = kWrite)
{
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_atim.tv_sec, access.tv_sec) << path;
    EXPECT_EQ(st.st_atim.tv_nsec, access.tv_nsec) << path;
    EXPECT_EQ(st.st_mtim.tv_sec, write.tv_sec) << path;
    EXPECT_EQ(st.st_mtim.tv_nsec, write.tv_nsec) << path;
}

bool IsExecutable(const fs::path& path)
{
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// A path of exactly length bytes in dir: dir + "/" + a name of letters.
fs::path PathOfLength(const fs::path& dir, size_t length, const std::string& tail = ".bin")
{
    const size_t prefix = dir.string().size() + 1;
    return dir / (std::string(length - prefix - tail.size(), 'n') + tail);
}

class RoundTrip : public DriverTest {};

TEST_F(RoundTrip, RestoresNameBytesAndTimesAtEveryLevel)
{
    // Larger than one I/O block, so slices and blocks fall apart from each other.
    const auto source = PatternBytes(600001, 3);
    for (char level : kLevels) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const fs::path original = dir_ / "Report2004.txt";
        WriteBytes(original, source);
        SetTimes(original);
        Options(level);

        ASSERT_EQ(DriveEncrypt(original.string()).back().result, KTF_JOB_DONE);
        const std::string name = GetConvName();
        EXPECT_EQ(name.substr(name.size() - 4), std::string(".KT") + level);
        const fs::path encrypted = dir_ / name;
        ExpectTimes(encrypted); // before any read moves the access time
        EXPECT_NE(ReadBytes(encrypted), source);
        EXPECT_FALSE(IsExecutable(encrypted));
        fs::remove(original);

        // The restored file gets the times the encrypted file has when decoding starts.
        struct stat before {};
        ASSERT_EQ(stat(encrypted.c_str(), &before), 0);
        ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
        EXPECT_STREQ(GetConvName(), "Report2004.txt");
        ExpectTimes(original, before.st_atim, before.st_mtim);
        EXPECT_EQ(before.st_mtim.tv_nsec, kWrite.tv_nsec);
        EXPECT_EQ(ReadBytes(original), source);
        EXPECT_EQ(Entries(dir_), (std::set<std::string>{"Report2004.txt", name}));
        fs::remove(encrypted);
    }
}

TEST_F(RoundTrip, WrongKeysGiveTheRightLengthAndNameButOtherBytes)
{
    const auto source = PatternBytes(5000, 4);
    WriteBytes(dir_ / "plan.txt", source);
    Options('3');
    ASSERT_EQ(DriveEncrypt((dir_ / "plan.txt").string()).back().result, KTF_JOB_DONE);
    const fs::path encrypted = dir_ / GetConvName();
    SetPass("another keyword");
    ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
    const auto decoded = ReadBytes(dir_ / "plan.txt");
    EXPECT_EQ(decoded.size(), source.size());
    EXPECT_NE(decoded, source);
}

TEST_F(RoundTrip, EraseOptionDeletesTheSourceOnlyWhenSet)
{
    for (bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "keep");
        const fs::path original = dir_ / "memo.txt";
        WriteBytes(original, PatternBytes(2000, 5));
        Options('2', false, erase);
        ASSERT_EQ(DriveEncrypt(original.string()).back().result, KTF_JOB_DONE);
        const fs::path encrypted = dir_ / GetConvName();
        EXPECT_EQ(fs::exists(original), !erase);
        fs::remove(original);

        ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
        EXPECT_EQ(fs::exists(encrypted), !erase);
        EXPECT_TRUE(fs::exists(original));
        fs::remove(original);
        fs::remove(encrypted);
    }
}

TEST_F(RoundTrip, OverwritesAFileOfTheOutputsName)
{
    const auto source = PatternBytes(3000, 6);
    WriteBytes(dir_ / "memo.txt", source);
    Options('F');
    ASSERT_EQ(DriveEncrypt((dir_ / "memo.txt").string()).back().result, KTF_JOB_DONE);
    const fs::path encrypted = dir_ / GetConvName();
    WriteBytes(dir_ / "memo.txt", {'o', 'l', 'd'});
    ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
    EXPECT_EQ(ReadBytes(dir_ / "memo.txt"), source);
}

struct NameCase {
    const char* label;
    std::string sourceName; // relative to the test folder
    char level;
    std::string convertedName; // expected output name, or empty to check the round trip only
};

class Names : public DriverTest {};

TEST_F(Names, OutputNamesAndTheirRestore)
{
    fs::create_directory(dir_ / "sub");
    // clang-format off
    const NameCase cases[] = {
        {"no extension",                      "noext",                  '3', "s5pQw.KT3"},
        {"known name with an extension",       "a.txt",                  '2', "f.A8M.KT2"},
        {"another level's extension",          "x.KTF",                 '2', ""},
        {"ends in a point",                    "name.",                 'F', ""},
        {"multibyte characters beside digits", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF" "2004\xE5\xB9\xB4.txt", '3', ""},
        {"relative folder",                    "sub/file.bin",          '3', ""},
    };
    // clang-format on
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto bytes = PatternBytes(1500, 8);
        WriteBytes(dir_ / c.sourceName, bytes);
        Options(c.level);

        ASSERT_EQ(DriveEncrypt(c.sourceName).back().result, KTF_JOB_DONE);
        const std::string converted = GetConvName();
        EXPECT_EQ(converted.find('/'), std::string::npos);
        if (!c.convertedName.empty()) {
            EXPECT_EQ(converted, c.convertedName);
        }
        const fs::path folder = (dir_ / c.sourceName).parent_path();
        ASSERT_TRUE(fs::exists(folder / converted));
        // Multibyte characters pass unchanged; letters and digits are scrambled.
        const std::string base = fs::path(c.sourceName).filename().string();
        for (size_t i = 0; i < base.size(); ++i) {
            if (static_cast<unsigned char>(base[i]) >= 0x80) {
                EXPECT_EQ(converted[i], base[i]) << "byte " << i;
            }
        }
        EXPECT_NE(converted.substr(0, base.size()), base);
        fs::remove(dir_ / c.sourceName);

        const std::string encrypted = (fs::path(c.sourceName).parent_path() / converted).string();
        ASSERT_EQ(DriveDecode(encrypted).back().result, KTF_JOB_DONE);
        EXPECT_EQ(GetConvName(), base);
        EXPECT_EQ(ReadBytes(dir_ / c.sourceName), bytes);
        fs::remove(dir_ / c.sourceName);
        fs::remove(folder / converted);
    }
}

TEST_F(Names, SourceWithTheCurrentLevelsExtensionIsRefusedOtherLevelsEncrypt)
{
    WriteBytes(dir_ / "a.KT2", PatternBytes(100, 9));
    Options('2');
    EXPECT_EQ(GoCipher((dir_ / "a.KT2").string().c_str()), KTF_JOB_REFUSED);
    EXPECT_STREQ(GetConvName(), "");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"a.KT2"});

    Options('3');
    ASSERT_EQ(DriveEncrypt((dir_ / "a.KT2").string()).back().result, KTF_JOB_DONE);
    EXPECT_EQ(std::string(GetConvName()).substr(5), ".KT3");
}

TEST_F(Names, DecodingRefusesNamesWithoutALevelExtension)
{
    for (const char* name : {"x.kt2", "x.KT2.exe", "x.KT4", "KT3"}) {
        SCOPED_TRACE(name);
        WriteBytes(dir_ / name, PatternBytes(100, 10));
        EXPECT_EQ(RtnCipher((dir_ / name).string().c_str(), 8), KTF_JOB_REFUSED);
        EXPECT_EQ(RtnCipher("", 0), KTF_JOB_REFUSED);
        fs::remove(dir_ / name);
        EXPECT_TRUE(Entries(dir_).empty());
    }
}

TEST_F(Names, PathsLongerThanTheBuffersAreRefused)
{
    struct LengthCase {
        size_t sourceLength;
        bool selfExtracting;
        int result;
    };
    // Plain outputs hold 259 bytes, self-extracting outputs 255; each output is 4 (or 8) bytes longer.
    const LengthCase cases[] = {
        {255, false, KTF_JOB_DONE},
        {256, false, KTF_JOB_REFUSED},
        {247, true, KTF_JOB_DONE},
        {248, true, KTF_JOB_REFUSED},
    };
    PutStub(100);
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceLength << (c.selfExtracting ? " self-extracting" : ""));
        const fs::path source = PathOfLength(dir_, c.sourceLength);
        WriteBytes(source, PatternBytes(10, 11));
        Options('3', c.selfExtracting);
        const auto before = Entries(dir_);
        EXPECT_EQ(DriveEncrypt(source.string()).back().result, c.result);
        if (c.result == KTF_JOB_REFUSED) {
            EXPECT_EQ(Entries(dir_), before);
        } else {
            fs::remove(dir_ / GetConvName());
        }
        fs::remove(source);
    }

    // An encrypted path of 259 bytes decodes; one of 260 bytes is refused.
    for (size_t length : {size_t{259}, size_t{260}}) {
        const fs::path encrypted = PathOfLength(dir_, length, ".KT3");
        WriteBytes(encrypted, PatternBytes(10, 12));
        const int want = length <= 259 ? KTF_JOB_DONE : KTF_JOB_REFUSED;
        EXPECT_EQ(DriveDecode(encrypted.string()).back().result, want) << length;
        fs::remove(encrypted);
        if (want == KTF_JOB_DONE) {
            fs::remove(encrypted.parent_path() / GetConvName());
        }
    }
}

class SelfExtracting : public DriverTest {};

TEST_F(SelfExtracting, StubNameBlockAndThePlainPayloadWithExecutePermission)
{
    PutStub(4321);
    const auto stub = ReadBytes(dir_ / "ktfunseal.exe");
    const auto source = PatternBytes(7000, 13);
    WriteBytes(dir_ / "photo.jpg", source);
    for (char level : kLevels) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        Options(level, false);
        ASSERT_EQ(DriveEncrypt((dir_ / "photo.jpg").string()).back().result, KTF_JOB_DONE);
        const fs::path plain = dir_ / GetConvName();
        Options(level, true);
        SetTimes(dir_ / "photo.jpg"); // reading the source may have moved its access time
        ASSERT_EQ(DriveEncrypt((dir_ / "photo.jpg").string()).back().result, KTF_JOB_DONE);
        const std::string name = GetConvName();
        ASSERT_EQ(name, plain.filename().string() + ".exe");
        const fs::path extracting = dir_ / name;
        ExpectTimes(extracting);

        const auto bytes = ReadBytes(extracting);
        ASSERT_EQ(bytes.size(), stub.size() + 256 + source.size());
        EXPECT_TRUE(std::equal(stub.begin(), stub.end(), bytes.begin()));
        std::vector<uint8_t> block(256, '0');
        std::memcpy(block.data(), name.c_str(), name.size() + 1);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + static_cast<long>(stub.size())));
        const auto plainBytes = ReadBytes(plain);
        EXPECT_TRUE(std::equal(plainBytes.begin(), plainBytes.end(), bytes.end() - static_cast<long>(source.size())));
        EXPECT_TRUE(IsExecutable(extracting));

        // The decoding driver does not take self-extracting files.
        EXPECT_EQ(RtnCipher(extracting.string().c_str(), 8), KTF_JOB_REFUSED);
        fs::remove(plain);
        fs::remove(extracting);
    }
}

class Staging : public DriverTest {};

TEST_F(Staging, OutputAppearsUnderItsNameOnlyWhenComplete)
{
    WriteBytes(dir_ / "big.bin", PatternBytes(300000, 14));
    Options('3');
    ASSERT_EQ(GoCipher((dir_ / "big.bin").string().c_str()), KTF_JOB_RUNNING);
    const std::string name = GetConvName();
    auto entries = Entries(dir_);
    EXPECT_FALSE(entries.contains(name));
    ASSERT_EQ(entries.size(), 2u); // the source and the temporary output beside it
    entries.erase("big.bin");
    const std::string staging = *entries.begin();

    int result = KTF_JOB_RUNNING;
    while (result == KTF_JOB_RUNNING)
        result = GoCipher("");
    EXPECT_EQ(result, KTF_JOB_DONE);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"big.bin", name}));
    EXPECT_FALSE(fs::exists(dir_ / staging));
}

TEST_F(Staging, ANewStartDropsTheUnfinishedJob)
{
    WriteBytes(dir_ / "first.bin", PatternBytes(300000, 15));
    WriteBytes(dir_ / "second.bin", PatternBytes(3000, 16));
    Options('2');
    ASSERT_EQ(GoCipher((dir_ / "first.bin").string().c_str()), KTF_JOB_RUNNING);
    ASSERT_EQ(DriveEncrypt((dir_ / "second.bin").string()).back().result, KTF_JOB_DONE);
    const std::string second = GetConvName();
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"first.bin", "second.bin", second}));

    fs::remove(dir_ / "second.bin");
    ASSERT_EQ(RtnCipher((dir_ / second).string().c_str(), 8), KTF_JOB_RUNNING);
    ASSERT_EQ(DriveDecode((dir_ / second).string()).back().result, KTF_JOB_DONE);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"first.bin", "second.bin", second}));
}

} // namespace
} // namespace ktf_test
