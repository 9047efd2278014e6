// Jobs that cannot finish: each gives its code, again on every continuation call, and leaves the folder as
// it was: no partial or temporary output, the source kept even with the erase option, and a file of the
// output's name untouched. Every job runs in a child process, where limits and the user can change.
#include "driver_fixture.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ktf_test {
namespace {

// The name the encryption driver gives name at level 3, built with the exported name scramble.
std::string EncryptedName(const std::string& name, bool selfExtracting)
{
    // Xfar2ini runs before the first Xfar2 call on every invocation and each byte of name goes
    // through Xfar2 in order, one byte out for each byte in; the level suffix and the optional
    // ".exe" are appended unscrambled.
    Xfar2ini();
    std::string out;
    for (char c : name)
        out += static_cast<char>(Xfar2(static_cast<unsigned char>(c)));
    return out + ".KT3" + (selfExtracting ? ".exe" : "");
}

enum class Job { Encrypt, Decode };
// These steps run inside the child started by InChild, so the test process keeps its user and its
// file size limit.
enum class InChildDo { Nothing, DropPrivileges, LimitFileSize };

// One fault: prepare builds the folder, childStep runs in the child before the job, and result is
// the code InChild must return for the start call and each continuation call.
struct FaultCase {
    const char* label;
    Job job;
    bool selfExtracting;
    // Prepares the folder; returns the path given to the start call.
    std::function<std::string(const fs::path& dir)> prepare;
    InChildDo childStep;
    int result;
};

// 1 << 20 is 1048576 bytes; the write-failure cases use a source or stub of two or three times
// this, so some write must cross it.
constexpr rlim_t kFileSizeLimit = 1 << 20;
// Content of a file that must come through a failed job unchanged: the file holding the output's
// name, and the file a source path runs through.
const std::vector<uint8_t> kKeep = {'k', 'e', 'e', 'p'};

// Writes the source a job reads; an encrypted one is named so that it decodes to "data.bin".
std::string PutSource(const fs::path& dir, Job job, size_t size)
{
    const std::string name = job == Job::Encrypt ? "data.bin" : EncryptedName("data.bin", false);
    WriteBytes(dir / name, PatternBytes(size, 21));
    return (dir / name).string();
}

std::string SourceName(Job job)
{
    return job == Job::Encrypt ? "data.bin" : EncryptedName("data.bin", false);
}

std::vector<FaultCase> Cases()
{
    std::vector<FaultCase> cases;
    // Seven cases for each job give fourteen; the three stub cases that follow are for encryption
    // only and set selfExtracting.
    for (Job job : {Job::Encrypt, Job::Decode}) {
        const std::string source = SourceName(job);
        cases.push_back({"missing source", job, false,
                         [source](const fs::path& dir) { return (dir / source).string(); }, InChildDo::Nothing,
                         KTF_JOB_SOURCE_UNREADABLE});
        cases.push_back({"source is a folder", job, false,
                         [source](const fs::path& dir) {
                             fs::create_directory(dir / source);
                             return (dir / source).string();
                         },
                         InChildDo::Nothing, KTF_JOB_SOURCE_UNREADABLE});
        cases.push_back({"source is a pipe", job, false,
                         [source](const fs::path& dir) {
                             EXPECT_EQ(mkfifo((dir / source).c_str(), 0644), 0);
                             return (dir / source).string();
                         },
                         InChildDo::Nothing, KTF_JOB_SOURCE_UNREADABLE});
        cases.push_back({"source path runs through a file", job, false,
                         [source](const fs::path& dir) {
                             WriteBytes(dir / "plain.txt", kKeep);
                             // plain.txt is a regular file, so a path continuing below it cannot
                             // be opened.
                             return (dir / "plain.txt" / source).string();
                         },
                         InChildDo::Nothing, KTF_JOB_SOURCE_UNREADABLE});
        cases.push_back({"source not readable by the user", job, false,
                         [job](const fs::path& dir) {
                             const std::string path = PutSource(dir, job, 5000);
                             // No permission bits at all; under root the child drops privileges
                             // first, since root would read past them.
                             fs::permissions(path, fs::perms::none);
                             return path;
                         },
                         InChildDo::DropPrivileges, KTF_JOB_SOURCE_UNREADABLE});
        cases.push_back({"folder not writable by the user", job, false,
                         [job](const fs::path& dir) {
                             const std::string path = PutSource(dir, job, 5000);
                             // The folder becomes 0555: the source stays readable but no output or
                             // staging file can be created beside it.
                             fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                                      fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec);
                             return path;
                         },
                         InChildDo::DropPrivileges, KTF_JOB_OUTPUT_UNWRITABLE});
        cases.push_back({"write fails partway", job, false,
                         [job](const fs::path& dir) { return PutSource(dir, job, 3 * kFileSizeLimit); },
                         InChildDo::LimitFileSize, KTF_JOB_OUTPUT_UNWRITABLE});
    }
    cases.push_back({"missing stub", Job::Encrypt, true,
                     [](const fs::path& dir) { return PutSource(dir, Job::Encrypt, 5000); }, InChildDo::Nothing,
                     KTF_JOB_STUB_MISSING});
    cases.push_back({"stub is a folder", Job::Encrypt, true,
                     [](const fs::path& dir) {
                         // A folder in the stub's place must give the missing-stub code, not an
                         // output or source code.
                         fs::create_directory(dir / "ktfunseal.exe");
                         return PutSource(dir, Job::Encrypt, 5000);
                     },
                     InChildDo::Nothing, KTF_JOB_STUB_MISSING});
    cases.push_back({"write fails while the stub is copied", Job::Encrypt, true,
                     [](const fs::path& dir) {
                         // The stub alone is 2 MiB, so the limit is crossed while the stub is
                         // copied, before the 5000-byte payload.
                         WriteBytes(dir / "ktfunseal.exe", PatternBytes(2 * kFileSizeLimit, 22));
                         return PutSource(dir, Job::Encrypt, 5000);
                     },
                     InChildDo::LimitFileSize, KTF_JOB_OUTPUT_UNWRITABLE});
    return cases;
}

// Runs the job to its end in the child; returns its result if every continuation call repeats it.
int RunJob(Job job, const std::string& path, InChildDo step)
{
    // DropPrivileges changes nothing unless the child runs as root, so for an ordinary user the
    // permission bits alone make these cases fail.
    if (step == InChildDo::DropPrivileges)
        DropPrivileges();
    if (step == InChildDo::LimitFileSize) {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of killing
        // the child, so the driver itself sees the failure.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const auto calls = job == Job::Encrypt ? DriveEncrypt(path) : DriveDecode(path);
    const int result = calls.back().result;
    // Three further calls with an empty path must each repeat the end code; 50 lies outside the
    // job results, so a mismatch can never equal an expected code.
    for (int i = 0; i < 3; ++i) {
        const int again = job == Job::Encrypt ? GoCipher("") : RtnCipher("", 0);
        if (again != result)
            return 50;
    }
    return result;
}

class Faults : public DriverTest {};

TEST_F(Faults, EachGivesItsCodeAndLeavesTheFolderAsItWas)
{
    // Every case uses a fresh "case" folder under dir_, removed at the end of its iteration.
    for (const FaultCase& c : Cases()) {
        SCOPED_TRACE(::testing::Message() << c.label << (c.job == Job::Encrypt ? " (encrypt)" : " (decode)"));
        const fs::path dir = dir_ / "case";
        fs::create_directory(dir);
        // Opened to all so a child running as another user can create and read in it before
        // prepare narrows anything.
        fs::permissions(dir, fs::perms::all);
        fs::current_path(dir);
        // Level 3 as EncryptedName assumes; self-extracting only for the stub cases, erase on in
        // all.
        Options('3', c.selfExtracting, true);
        // A file already bearing the output's name.
        const std::string outputName = c.job == Job::Encrypt ? EncryptedName("data.bin", c.selfExtracting) : "data.bin";
        // Written before prepare, so it is in the snapshot and must survive with its four bytes.
        WriteBytes(dir / outputName, kKeep);
        const std::string path = c.prepare(dir);

        // Taken after prepare, so the prepared obstacles themselves (a folder, a pipe, plain.txt)
        // must still be there afterwards.
        const auto before = Entries(dir);
        // Only a regular source is read back for comparison; opening the pipe for reading would
        // block with no writer, and the other sources hold no bytes.
        const bool sourceIsFile = fs::is_regular_file(path);
        const auto sourceBytes = sourceIsFile ? ReadBytes(path) : std::vector<uint8_t>{};

        EXPECT_EQ(InChild([&] { return RunJob(c.job, path, c.childStep); }), c.result);

        // The write-protection case leaves the folder 0555; opening it again lets the checks and
        // remove_all work.
        fs::permissions(dir, fs::perms::all);
        EXPECT_EQ(Entries(dir), before);
        EXPECT_EQ(ReadBytes(dir / outputName), kKeep);
        if (sourceIsFile) {
            // The unreadable case left the source with no bits; owner read and write let the test
            // read it back.
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(ReadBytes(path), sourceBytes);
        }
        // The case folder is the current directory, so the test leaves it before removing it.
        fs::current_path(dir_);
        fs::remove_all(dir);
    }
}

// A folder or a pipe holding the output's name could never be replaced: the start call says so at once,
// before any of a large source is transformed, and leaves both where they are.
TEST_F(Faults, AnOutputNameHeldByAFolderOrPipeEndsTheStartCall)
{
    for (Job job : {Job::Encrypt, Job::Decode}) {
        for (const bool folder : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << (job == Job::Encrypt ? "encrypt, " : "decode, ") << (folder ? "a folder" : "a pipe"));
            Options('3', false, true);
            // The staging test shows a 300000-byte source needs more than one call, so a code
            // returned by the start call shows the check comes before the transform.
            const std::string path = PutSource(dir_, job, 300000);
            const fs::path output = dir_ / (job == Job::Encrypt ? EncryptedName("data.bin", false) : "data.bin");
            if (folder) {
                fs::create_directory(output);
                // A file inside makes the folder non-empty; it must be found unchanged afterwards.
                WriteBytes(output / "inside.txt", kKeep);
            } else {
                ASSERT_EQ(mkfifo(output.c_str(), 0644), 0);
            }
            const auto before = Entries(dir_);
            const int first = job == Job::Encrypt ? GoCipher(path.c_str()) : RtnCipher(path.c_str(), 8);
            EXPECT_EQ(first, KTF_JOB_OUTPUT_UNWRITABLE);
            // One continuation call with an empty path repeats the code.
            EXPECT_EQ(job == Job::Encrypt ? GoCipher("") : RtnCipher("", 0), KTF_JOB_OUTPUT_UNWRITABLE);
            EXPECT_EQ(Entries(dir_), before);
            if (folder) {
                EXPECT_EQ(ReadBytes(output / "inside.txt"), kKeep);
            } else {
                EXPECT_EQ(fs::status(output).type(), fs::file_type::fifo);
            }
            // All four runs share dir_, so the output holder and the source are removed each time.
            fs::remove_all(output);
            fs::remove(path);
        }
    }
}

} // namespace
} // namespace ktf_test
