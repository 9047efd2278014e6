// Interrupted jobs: Ctrl-C or a termination request ends ktf with 130 and leaves the folder as it was,
// whichever kind of job was running; so does a killed ktf, which has had no chance to clean up.
#include "cipher_params.h"
#include "command_fixture.h"
#include "test_files.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace ktf_test {
namespace {

constexpr uint64_t kLargeSize = uint64_t{1} << 30; // sparse: quick to make, long enough to interrupt

// True once the job is under way: ktf has a file open in folder that the folder did not hold before, its
// output, which has no name at all where the system writes outputs as unnamed files ("#123 (deleted)")
// and a temporary one elsewhere. Waits up to ten seconds.
bool WaitForOutput(const fs::path& folder, pid_t pid, const std::vector<std::string>& before)
{
    const fs::path canonical = fs::weakly_canonical(folder);
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (int i = 0; i < 2000; ++i) {
        std::error_code error; // descriptors come and go while they are looked at
        for (fs::directory_iterator it(descriptors, error), end; !error && it != end; it.increment(error)) {
            std::error_code unreadable;
            const fs::path target = fs::read_symlink(it->path(), unreadable);
            if (!unreadable && target.parent_path() == canonical &&
                std::find(before.begin(), before.end(), target.filename().string()) == before.end())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void MakeLarge(const fs::path& path)
{
    WriteAll(path, "x");
    fs::resize_file(path, kLargeSize);
}

class Interrupts : public CommandTest {};

struct JobCase {
    std::string name;
    std::function<void(const fs::path&)> setup;
    std::vector<std::string> args;
    int signal;
};

// One job of each kind on a large input, each with the signal that stops it.
std::vector<JobCase> JobCases()
{
    // A self-extracting file whose name block names "big.bin": a stub of zeros, the block, a sparse payload.
    const auto makeSelfExtracting = [](const fs::path& folder) {
        WriteAll(folder / "dummy.bin", "d");
        std::string head(static_cast<size_t>(ktf::kStubSize), '\0');
        std::string block = "dummy.bin";
        WriteAll(folder / "big.KT3.exe",
                 head + block + std::string(1, '\0') + std::string(256 - block.size() - 1, '0'));
        fs::resize_file(folder / "big.KT3.exe", kLargeSize);
        fs::remove(folder / "dummy.bin");
    };
    return {
        {"encryption", [](const fs::path& f) { MakeLarge(f / "big.bin"); }, {"encrypt", "big.bin"}, SIGINT},
        {"self-extracting encryption",
         [](const fs::path& f) { MakeLarge(f / "big.bin"); },
         {"encrypt", "--sfx=linux", "-l", "3", "big.bin"},
         SIGTERM},
        {"decryption", [](const fs::path& f) { MakeLarge(f / "big.KT2"); }, {"decrypt", "big.KT2"}, SIGINT},
        {"self-extracting decryption", makeSelfExtracting, {"decrypt", "big.KT3.exe"}, SIGHUP},
    };
}

TEST_F(Interrupts, EachKindOfJobStopsAndLeavesTheFolderAsItWas)
{
    int index = 0;
    for (const JobCase& c : JobCases()) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        c.setup(folder);
        const std::vector<std::string> before = Names(folder);

        const Started started = Start(Keyed(c.args, folder));
        const bool running = WaitForOutput(folder, started.pid, before);
        kill(started.pid, c.signal);
        const KtfResult result = Finish(started);
        ASSERT_TRUE(running) << result.err;
        EXPECT_EQ(result.status, 130) << result.err;
        EXPECT_NE(result.err.find("interrupted: " + c.args.back() + " was left as it was"), std::string::npos)
            << result.err;
        EXPECT_EQ(Names(folder), before);
        EXPECT_EQ(fs::file_size(folder / before[0]), kLargeSize);
    }
}

// SIGKILL leaves ktf no chance to clean up: what it was writing had no name, and there is no folder of
// its own, so the folder is exactly as it was.
TEST_F(Interrupts, AKilledJobLeavesTheFolderExactlyAsItWas)
{
    if (!ktf_test::HoldsUnnamedFiles(dir_))
        GTEST_SKIP() << "the file system of " << dir_ << " holds no unnamed files: a temporary name would stay";
    int index = 0;
    for (const JobCase& c : JobCases()) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        c.setup(folder);
        const std::vector<std::string> before = Names(folder);
        const auto time = fs::last_write_time(folder / before[0]);

        const Started started = Start(Keyed(c.args, folder));
        const bool running = WaitForOutput(folder, started.pid, before);
        kill(started.pid, SIGKILL);
        const KtfResult result = Finish(started);
        ASSERT_TRUE(running) << result.err;
        EXPECT_EQ(Names(folder), before);
        EXPECT_EQ(fs::file_size(folder / before[0]), kLargeSize);
        EXPECT_EQ(fs::last_write_time(folder / before[0]), time);
    }
}

TEST_F(Interrupts, TheFilterStopsWith130)
{
    MakeLarge(dir_ / "big.bin");
    // Standard input is the large file, standard output a pipe that Finish drains.
    KtfRun run = Keyed({});
    run.program = "/bin/sh";
    run.args = {"-c", "exec " + KtfProgram().string() + " encrypt --keys-env - < big.bin"};
    const Started started = Start(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(started.pid, SIGINT);
    const KtfResult result = Finish(started);
    EXPECT_EQ(result.status, 130) << result.err;
    EXPECT_LT(result.out.size(), kLargeSize);
}

TEST_F(Interrupts, AnOutputThatAppearsWhileTheJobRunsIsKept)
{
    WriteAll(dir_ / "big.bin", "x");
    fs::resize_file(dir_ / "big.bin", uint64_t{512} << 20); // long enough for another ktf to run meanwhile
    const Started started = Start(Keyed({"encrypt", "-l", "3", "big.bin"}));
    ASSERT_TRUE(WaitForOutput(dir_, started.pid, {"big.bin"}));
    // The output's name, as a finished run in another folder gives it.
    fs::create_directories(dir_ / "other");
    WriteAll(dir_ / "other/big.bin", "x");
    std::string output = RunKtf(Keyed({"encrypt", "-l", "3", "big.bin"}, dir_ / "other")).out;
    output.pop_back();
    WriteAll(dir_ / output, "someone else's file");
    const KtfResult result = Finish(started);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(output + ": appeared while the job ran and was kept"), std::string::npos) << result.err;
    EXPECT_TRUE(ReadAll(dir_ / output) == "someone else's file");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"big.bin", output, "other"}));
}

} // namespace
} // namespace ktf_test
