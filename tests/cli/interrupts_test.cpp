// Interrupted jobs: Ctrl-C or a termination request ends ktf with 130 and leaves the folder as it was,
// whichever kind of job was running; a killed ktf leaves no output under its final name.
#include "cipher_params.h"
#include "command_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace ktf_test {
namespace {

constexpr uint64_t kLargeSize = uint64_t{1} << 30; // sparse: quick to make, long enough to interrupt

// True once the job is under way: ktf has its output open inside its work folder (".ktf-" and six
// characters), whether that output has a temporary name there or, where the system writes outputs as
// unnamed files, none at all. Waits up to ten seconds.
bool WaitForOutputInWorkFolder(const fs::path& folder, pid_t pid)
{
    const std::string workPrefix = (fs::weakly_canonical(folder) / ".ktf-").string();
    const size_t workLength = workPrefix.size() + 6;
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (int i = 0; i < 2000; ++i) {
        std::error_code error; // descriptors come and go while they are looked at
        for (fs::directory_iterator it(descriptors, error), end; !error && it != end; it.increment(error)) {
            std::error_code unreadable;
            const std::string target = fs::read_symlink(it->path(), unreadable).string();
            // A file inside the work folder; the folder itself is held open from the start.
            if (!unreadable && target.rfind(workPrefix, 0) == 0 && target.size() > workLength &&
                target[workLength] == '/')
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

TEST_F(Interrupts, EachKindOfJobStopsAndLeavesTheFolderAsItWas)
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
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> setup;
        std::vector<std::string> args;
        int signal;
    };
    const std::vector<Case> cases = {
        {"encryption", [](const fs::path& f) { MakeLarge(f / "big.bin"); }, {"encrypt", "big.bin"}, SIGINT},
        {"self-extracting encryption",
         [](const fs::path& f) { MakeLarge(f / "big.bin"); },
         {"encrypt", "--sfx=linux", "big.bin"},
         SIGTERM},
        {"decryption", [](const fs::path& f) { MakeLarge(f / "big.KT2"); }, {"decrypt", "big.KT2"}, SIGINT},
        {"self-extracting decryption", makeSelfExtracting, {"decrypt", "big.KT3.exe"}, SIGHUP},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        c.setup(folder);
        const std::vector<std::string> before = Names(folder);

        const Started started = Start(Keyed(c.args, folder));
        const bool running = WaitForOutputInWorkFolder(folder, started.pid);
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
    fs::resize_file(dir_ / "big.bin", uint64_t{256} << 20);
    const Started started = Start(Keyed({"encrypt", "-l", "3", "big.bin"}));
    ASSERT_TRUE(WaitForOutputInWorkFolder(dir_, started.pid));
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

TEST_F(Interrupts, AKilledJobLeavesNoOutputUnderItsName)
{
    MakeLarge(dir_ / "big.bin");
    const Started started = Start(Keyed({"encrypt", "big.bin"}));
    ASSERT_TRUE(WaitForOutputInWorkFolder(dir_, started.pid));
    kill(started.pid, SIGKILL);
    Finish(started);
    // What remains is the work folder, whose name says it is ktf's, with the input's link and at most a
    // partial output under a temporary name inside it.
    std::vector<std::string> names = Names(dir_);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], ".ktf-" + names[0].substr(5));
    EXPECT_EQ(names[1], "big.bin");
}

} // namespace
} // namespace ktf_test
