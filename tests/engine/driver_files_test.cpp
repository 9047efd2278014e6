// What the drivers leave on disk: round trips restoring name, bytes and times; names; refusals; the erase
// option; the self-extracting layout; permission bits; the staged output.
#include "driver_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace ktf_test {
namespace {

// The three levels; outputs end in ".KTF", ".KT2" and ".KT3" as the round trip checks.
constexpr char kLevels[] = {'F', '2', '3'};

// Times with nanoseconds, last access before last write as after a normal edit.
constexpr timespec kAccess = {1000000000, 123456789};
constexpr timespec kWrite = {1200000000, 987654321};

void SetTimes(const fs::path& path)
{
    // For utimensat times[0] is the access time and times[1] the modification time; flags 0
    // follows a symbolic link, and AT_FDCWD resolves a relative path from the current folder.
    const timespec times[2] = {kAccess, kWrite};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void ExpectTimes(const fs::path& path, const timespec& access = kAccess, const timespec& write = kWrite)
{
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    // Seconds and nanoseconds are compared apart, so a lost nanosecond part fails on its own.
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
    // Example: for a 23-byte dir and length 255 the prefix is 24, so 255 - 24 - 4 = 227 letters
    // precede ".bin"; length must be at least prefix plus tail, as the subtraction is unsigned.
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
        // The last four characters name the level, for example ".KT2" at level '2'.
        EXPECT_EQ(name.substr(name.size() - 4), std::string(".KT") + level);
        const fs::path encrypted = dir_ / name;
        ExpectTimes(encrypted); // before any read moves the access time
        // Only inequality is checked: the encrypted bytes are not the source's.
        EXPECT_NE(ReadBytes(encrypted), source);
        EXPECT_FALSE(IsExecutable(encrypted));
        // Removed so the decode writes a new file whose name comes from the encrypted file alone.
        fs::remove(original);

        // The restored file gets the times the encrypted file has when decoding starts.
        struct stat before {};
        // Read before decoding, since the decode itself reads the file and may move its access
        // time.
        ASSERT_EQ(stat(encrypted.c_str(), &before), 0);
        ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
        EXPECT_STREQ(GetConvName(), "Report2004.txt");
        ExpectTimes(original, before.st_atim, before.st_mtim);
        // The encrypted file still carries kWrite's nanoseconds, so the nanosecond part passed
        // through both jobs.
        EXPECT_EQ(before.st_mtim.tv_nsec, kWrite.tv_nsec);
        EXPECT_EQ(ReadBytes(original), source);
        // Exactly two entries: neither job left a staging or temporary file behind.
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
    // Only the password changes; the key set in SetUp stays.
    SetPass("another keyword");
    // A wrong password is not detected: the decode still ends with KTF_JOB_DONE and overwrites
    // plan.txt.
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
        // In the keep case the source is removed so the decode's output is new; in the erase case
        // it is already gone.
        fs::remove(original);

        ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
        // The erase option applies to decoding as well: the encrypted file goes only when set.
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
    // Three bytes under the name the decode will write; all 3000 source bytes must replace them.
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
    // sub holds the source of the relative-folder case, whose output must land beside it.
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

        // The source is given relative to dir_, which SetUp made the current folder.
        ASSERT_EQ(DriveEncrypt(c.sourceName).back().result, KTF_JOB_DONE);
        const std::string converted = GetConvName();
        // The reported name is a bare file name even for a source in sub; the file itself lies in
        // the source's folder.
        EXPECT_EQ(converted.find('/'), std::string::npos);
        if (!c.convertedName.empty()) {
            // Both fixed expectations keep the length before the suffix: "noext" and "s5pQw" are
            // five bytes, as are "a.txt" and "f.A8M" with the point in place.
            EXPECT_EQ(converted, c.convertedName);
        }
        const fs::path folder = (dir_ / c.sourceName).parent_path();
        ASSERT_TRUE(fs::exists(folder / converted));
        // Multibyte characters pass unchanged; letters and digits are scrambled.
        const std::string base = fs::path(c.sourceName).filename().string();
        // Bytes at or above 0x80 must sit at the same index in the output, which also requires the
        // scrambled part to keep the source's length.
        for (size_t i = 0; i < base.size(); ++i) {
            if (static_cast<unsigned char>(base[i]) >= 0x80) {
                EXPECT_EQ(converted[i], base[i]) << "byte " << i;
            }
        }
        // The leading part as a whole must differ, so at least one byte was scrambled.
        EXPECT_NE(converted.substr(0, base.size()), base);
        fs::remove(dir_ / c.sourceName);

        // The decode gets a relative path, with the folder for the sub case.
        const std::string encrypted = (fs::path(c.sourceName).parent_path() / converted).string();
        ASSERT_EQ(DriveDecode(encrypted).back().result, KTF_JOB_DONE);
        // Only the base name is reported, though the file is written into the source's folder.
        EXPECT_EQ(GetConvName(), base);
        EXPECT_EQ(ReadBytes(dir_ / c.sourceName), bytes);
        fs::remove(dir_ / c.sourceName);
        fs::remove(folder / converted);
    }
}

TEST_F(Names, SourceWithTheCurrentLevelsExtensionIsRefusedOtherLevelsEncrypt)
{
    // The name already carries level 2's extension.
    WriteBytes(dir_ / "a.KT2", PatternBytes(100, 9));
    Options('2');
    // Refused at the start call, with no name set and nothing written.
    EXPECT_EQ(GoCipher((dir_ / "a.KT2").string().c_str()), KTF_JOB_REFUSED);
    EXPECT_STREQ(GetConvName(), "");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"a.KT2"});

    Options('3');
    ASSERT_EQ(DriveEncrypt((dir_ / "a.KT2").string()).back().result, KTF_JOB_DONE);
    // At level 3 the same file encrypts: its five-byte name is scrambled and followed by ".KT3".
    EXPECT_EQ(std::string(GetConvName()).substr(5), ".KT3");
}

TEST_F(Names, DecodingRefusesNamesWithoutALevelExtension)
{
    // Lowercase, ".exe" after the extension, an unknown level and a name with no point are all
    // refused.
    for (const char* name : {"x.kt2", "x.KT2.exe", "x.KT4", "KT3"}) {
        SCOPED_TRACE(name);
        WriteBytes(dir_ / name, PatternBytes(100, 10));
        EXPECT_EQ(RtnCipher((dir_ / name).string().c_str(), 8), KTF_JOB_REFUSED);
        // The continuation call repeats the refusal.
        EXPECT_EQ(RtnCipher("", 0), KTF_JOB_REFUSED);
        fs::remove(dir_ / name);
        // With the source gone the folder is empty, so the refusal created nothing.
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
    // The self-extracting cases have a stub, so they can fail only on length.
    PutStub(100);
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceLength << (c.selfExtracting ? " self-extracting" : ""));
        // PathOfLength counts the whole path, folder included, so the limits apply to the full
        // path the driver receives.
        const fs::path source = PathOfLength(dir_, c.sourceLength);
        WriteBytes(source, PatternBytes(10, 11));
        Options('3', c.selfExtracting);
        const auto before = Entries(dir_);
        EXPECT_EQ(DriveEncrypt(source.string()).back().result, c.result);
        if (c.result == KTF_JOB_REFUSED) {
            // A refused job leaves the folder exactly as it was.
            EXPECT_EQ(Entries(dir_), before);
        } else {
            // GetConvName holds only the file name, so it is joined with dir_ for removal.
            fs::remove(dir_ / GetConvName());
        }
        fs::remove(source);
    }

    // An encrypted path of 259 bytes decodes; one of 260 bytes is refused.
    for (size_t length : {size_t{259}, size_t{260}}) {
        // Any ten bytes serve here: only the path length decides between done and refused.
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
    // A 4321-byte stub named ktfunseal.exe in dir_, the current folder.
    PutStub(4321);
    const auto stub = ReadBytes(dir_ / "ktfunseal.exe");
    const auto source = PatternBytes(7000, 13);
    WriteBytes(dir_ / "photo.jpg", source);
    for (char level : kLevels) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        // A plain encryption first gives the payload the self-extracting file must end with.
        Options(level, false);
        ASSERT_EQ(DriveEncrypt((dir_ / "photo.jpg").string()).back().result, KTF_JOB_DONE);
        const fs::path plain = dir_ / GetConvName();
        Options(level, true);
        SetTimes(dir_ / "photo.jpg"); // reading the source may have moved its access time
        ASSERT_EQ(DriveEncrypt((dir_ / "photo.jpg").string()).back().result, KTF_JOB_DONE);
        const std::string name = GetConvName();
        ASSERT_EQ(name, plain.filename().string() + ".exe");
        const fs::path extracting = dir_ / name;
        // The self-extracting output keeps the source's times like a plain one.
        ExpectTimes(extracting);

        const auto bytes = ReadBytes(extracting);
        // Layout: stub, a 256-byte name block, then a payload the size of the source: 4321 + 256 +
        // 7000 = 11577 bytes.
        ASSERT_EQ(bytes.size(), stub.size() + 256 + source.size());
        EXPECT_TRUE(std::equal(stub.begin(), stub.end(), bytes.begin()));
        // The block holds the output's own name and its terminating zero, the rest filled with the
        // character '0' (0x30), not zero bytes.
        std::vector<uint8_t> block(256, '0');
        std::memcpy(block.data(), name.c_str(), name.size() + 1);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + static_cast<long>(stub.size())));
        const auto plainBytes = ReadBytes(plain);
        // The payload is byte for byte the plain encrypted file of the same level.
        EXPECT_TRUE(std::equal(plainBytes.begin(), plainBytes.end(), bytes.end() - static_cast<long>(source.size())));
        // Unlike the plain output, the self-extracting one has the owner execute bit.
        EXPECT_TRUE(IsExecutable(extracting));

        // The decoding driver does not take self-extracting files.
        EXPECT_EQ(RtnCipher(extracting.string().c_str(), 8), KTF_JOB_REFUSED);
        fs::remove(plain);
        fs::remove(extracting);
    }
}

class Staging : public DriverTest {};

TEST_F(Staging, OutputAppearsUnderItsNameOnlyWhenCompleteAndIsOwnerOnlyMeanwhile)
{
    // Umask 0 and a source open to all, so 0600 on a staging file can only be the driver's own
    // choice.
    const ScopedUmask openToAll(0);
    WriteBytes(dir_ / "big.bin", PatternBytes(300000, 14));
    fs::permissions(dir_ / "big.bin", fs::perms::all);
    Options('3');
    // 300000 bytes need more than one call, so the job is caught midway.
    ASSERT_EQ(GoCipher((dir_ / "big.bin").string().c_str()), KTF_JOB_RUNNING);
    const std::string name = GetConvName();
    auto entries = Entries(dir_);
    entries.erase("big.bin");
    EXPECT_FALSE(entries.contains(name));
    // Where the file system allows it the output has no name at all until complete; elsewhere it has a
    // temporary one that nobody else may read.
    if (HoldsUnnamedFiles(dir_)) {
        EXPECT_TRUE(entries.empty());
    }
    // Any entry left is a staging file and must be 0600.
    for (const std::string& staging : entries)
        EXPECT_EQ(PermissionBits(dir_ / staging), 0600u) << staging;

    int result = KTF_JOB_RUNNING;
    // No cap on calls here, unlike Drive.
    while (result == KTF_JOB_RUNNING)
        result = GoCipher("");
    EXPECT_EQ(result, KTF_JOB_DONE);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"big.bin", name}));
}

TEST_F(Staging, AJobKilledMidwayLeavesNothing)
{
    // A killed job gets no chance to remove a named staging file, so the check holds only where
    // outputs can stay unnamed.
    if (!HoldsUnnamedFiles(dir_))
        GTEST_SKIP() << "the file system of " << dir_ << " holds no unnamed files";
    const auto source = PatternBytes(300000, 17);
    WriteBytes(dir_ / "big.bin", source);
    Options('3');
    ASSERT_EQ(DriveEncrypt((dir_ / "big.bin").string()).back().result, KTF_JOB_DONE);
    const std::string encrypted = GetConvName();
    // Renamed so that big.bin is absent in the decode run and a file of the decoded name would
    // show; big.kept supplies the encrypt run.
    fs::rename(dir_ / "big.bin", dir_ / "big.kept");

    for (const bool decode : {false, true}) {
        SCOPED_TRACE(decode ? "decode" : "encrypt");
        // The encrypt run needs a fresh big.bin as its source.
        if (!decode)
            fs::copy_file(dir_ / "big.kept", dir_ / "big.bin");
        const auto before = Entries(dir_);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int first = decode ? RtnCipher((dir_ / encrypted).c_str(), 8) : GoCipher((dir_ / "big.bin").c_str());
            if (first == KTF_JOB_RUNNING)
                raise(SIGKILL);
            // _exit skips the test framework's exit handlers in the forked copy.
            _exit(first);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A normal exit means the first call already ended the job, leaving nothing to test.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the job did not run long enough to be killed";
        // Nothing of the killed job remains: no output and no staging entry.
        EXPECT_EQ(Entries(dir_), before);
        if (!decode)
            fs::remove(dir_ / "big.bin");
    }
}

class Permissions : public DriverTest {};

// A finished output has its source's permission bits whatever the umask: the encrypted copy those of the
// plain file (execute added where read is allowed for a self-extracting one), the decoded file those of
// the encrypted file.
TEST_F(Permissions, OutputsTakeTheirSourcesBits)
{
    struct PermissionCase {
        unsigned source;
        bool selfExtracting;
        unsigned output;
    };
    // clang-format off
    const PermissionCase cases[] = {
        {0600, false, 0600},
        {0640, false, 0640},
        {0644, false, 0644},
        {0604, false, 0604},
        {0600, true,  0700},
        {0640, true,  0750},
        {0604, true,  0705},
        {0200, true,  0200},  // write-only: nothing to run
    };
    // clang-format on
    const ScopedUmask usual(022);
    // The self-extracting cases need a stub to copy.
    PutStub(3000);
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.source << (c.selfExtracting ? " self-extracting" : ""));
        const fs::path source = dir_ / "notes.txt";
        WriteBytes(source, PatternBytes(4000, 18));
        // chmod sets the exact bits, untouched by the 022 umask.
        ASSERT_EQ(chmod(source.c_str(), static_cast<mode_t>(c.source)), 0);
        Options('3', c.selfExtracting);
        ASSERT_EQ(DriveEncrypt(source.string()).back().result, KTF_JOB_DONE);
        const fs::path encrypted = dir_ / GetConvName();
        // For self-extracting outputs each class with read gains execute: 0640 becomes 0750, while
        // 0200 stays 0200.
        EXPECT_EQ(PermissionBits(encrypted), c.output);
        fs::remove(source);
        if (!c.selfExtracting) {
            // Decoding copies the encrypted file's bits as they are now.
            ASSERT_EQ(chmod(encrypted.c_str(), static_cast<mode_t>(c.source ^ 0040)), 0);
            ASSERT_EQ(DriveDecode(encrypted.string()).back().result, KTF_JOB_DONE);
            // 0040 flips group read: 0600 decodes to 0640 and 0640 to 0600, so the bits cannot
            // come from the time of encryption.
            EXPECT_EQ(PermissionBits(source), c.source ^ 0040);
            fs::remove(source);
        }
        fs::remove(encrypted);
    }
}

class Erase : public DriverTest {};

// With the erase option, a source that is a symbolic link, or one the system will not delete, is kept and
// the job says so; the output is complete all the same.
TEST_F(Erase, ASourceThatIsALinkOrCannotBeDeletedIsKeptAndSaidSo)
{
    const auto content = PatternBytes(5000, 19);
    const fs::path folder = dir_ / "case";
    for (const bool decode : {false, true}) {
        for (const bool link : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (decode ? "decode, " : "encrypt, ")
                                              << (link ? "a symbolic link" : "a file of another user"));
            if (!link && geteuid() != 0) {
                continue; // only root can make a file that another user may read but not delete
            }
            // Open to all but sticky: only a file's owner may delete it.
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
            WriteBytes(folder / "memo.txt", content);
            Options('3');
            // This first encryption gives both files; the expected output bytes are read from
            // whichever one the job under test writes.
            ASSERT_EQ(DriveEncrypt((folder / "memo.txt").string()).back().result, KTF_JOB_DONE);
            const std::string encryptedName = GetConvName();
            // Decoding reads the encrypted file and writes the plain one; encrypting the other way round.
            const fs::path input = folder / (decode ? encryptedName : "memo.txt");
            const fs::path output = folder / (decode ? "memo.txt" : encryptedName);
            const auto expected = ReadBytes(output);
            // Removed so the job under test must write it again.
            fs::remove(output);
            fs::path target = input;
            if (link) {
                target = folder / "target.bin";
                fs::rename(input, target);
                // input becomes a relative symbolic link to target.bin in the same folder, which
                // holds the source bytes.
                fs::create_symlink(target.filename(), input);
            }
            // 0644 on the real file, owned by root in the non-link case, so a dropped child can
            // read it but not delete it in the sticky folder.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
            const auto inputBytes = ReadBytes(target);
            // Erase on for the job under test.
            Options('3', false, true);

            const int result = InChild([&] {
                // Only the case of another user's file drops privileges; the link case keeps the
                // test's user.
                if (!link)
                    DropPrivileges();
                const int end =
                    decode ? DriveDecode(input.string()).back().result : DriveEncrypt(input.string()).back().result;
                const int again = decode ? RtnCipher("", 0) : GoCipher("");
                // The continuation call must repeat the end code; 50 marks a mismatch.
                return again == end ? end : 50;
            });
            // A kept source gives KTF_JOB_SOURCE_KEPT rather than KTF_JOB_DONE, though the output
            // is complete.
            EXPECT_EQ(result, KTF_JOB_SOURCE_KEPT);
            // symlink_status looks at input itself: a link stays a link and a file stays a file.
            EXPECT_EQ(fs::symlink_status(input).type(), link ? fs::file_type::symlink : fs::file_type::regular);
            EXPECT_EQ(ReadBytes(target), inputBytes);
            EXPECT_EQ(ReadBytes(output), expected);
            fs::remove_all(folder);
        }
    }
}

} // namespace
} // namespace ktf_test
