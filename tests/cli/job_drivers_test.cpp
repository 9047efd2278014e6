// The job drivers stop at an interruption and leave nothing of their output, also where no work folder
// stands around them: the engine's job is abandoned with its staged output, and the decryptor's pass
// unwinds, removing its temporary file. Each case runs in a child process, whose interruption flag is set
// before the job starts.
#include "console.h"
#include "interrupts.h"
#include "job_drivers.h"
#include "ktfengine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace ktf::cli {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kLargeSize = uint64_t{64} << 20;

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A sparse file of kLargeSize bytes that starts with head.
void MakeFile(const fs::path& path, const std::string& head)
{
    std::ofstream(path, std::ios::binary) << head;
    fs::resize_file(path, kLargeSize);
}

// Runs the job in a fresh folder holding only name, with the flag already set, and exits 0 when the job
// reports the interruption and the folder holds only name again.
void InterruptedJobIn(const std::string& name, const std::string& head, bool pass)
{
    const fs::path dir = fs::temp_directory_path() / ("ktf-drivers-" + std::to_string(getpid()));
    fs::create_directories(dir);
    MakeFile(dir / name, head);
    WatchInterrupts();
    std::raise(SIGINT);
    Console console(false);
    ktfinit();
    SetKey("Ab3x");
    SetPass("key1");
    bool interrupted = false;
    const std::string path = (dir / name).string();
    if (pass)
        interrupted = RunSelfExtractingPass(path, Keys{"Ab3x", "key1"}, kLargeSize, console).interrupted;
    else
        interrupted =
            RunEngineJob(name.find(".KT") == std::string::npos ? Direction::Encrypt : Direction::Decrypt, path, console)
                .interrupted;
    const bool clean = Names(dir) == std::set<std::string>{name};
    fs::remove_all(dir);
    std::exit(interrupted && clean ? 0 : 1);
}

TEST(JobDrivers, AnInterruptedJobLeavesOnlyItsInput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string block = "data.bin" + std::string(1, '\0') + std::string(256 - 9, '0');
    EXPECT_EXIT(InterruptedJobIn("big.bin", "", false), ::testing::ExitedWithCode(0), "") << "encryption";
    EXPECT_EXIT(InterruptedJobIn("big.KT2", "", false), ::testing::ExitedWithCode(0), "") << "decryption";
    EXPECT_EXIT(InterruptedJobIn("big.KT3.exe", std::string(282725, '\0') + block, true), ::testing::ExitedWithCode(0),
                "")
        << "self-extracting decryption";
}

} // namespace
} // namespace ktf::cli
