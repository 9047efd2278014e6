// The job drivers stop at an interruption and leave nothing of their output: the engine's job is
// abandoned with its staged output, and the decryptor's pass stops, removing its temporary file. Each
// case runs in a child process, whose interruption flag is set before the job starts.
#include "cipher_params.h"
#include "console.h"
#include "interrupts.h"
#include "job_drivers.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ktf::cli {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kLargeSize = uint64_t{64} << 20;

// A sparse file of kLargeSize bytes that starts with head.
void MakeFile(const fs::path& path, const std::string& head)
{
    std::ofstream(path, std::ios::binary) << head;
    fs::resize_file(path, kLargeSize);
}

// Runs the job in a fresh folder holding only name, with the flag already set, and exits 0 when the job
// reports the interruption and the folder holds only name again.
void InterruptedJobIn(const std::string& name, const std::string& head, bool pass, bool sealed = false)
{
    bool interrupted = false;
    bool clean = false;
    {
        const ktf_test::ScratchDir dir;
        const fs::path path = dir.Path() / name;
        MakeFile(path, head);
        Console console(false, false);
        const Keys keys{"Ab3x", "key1"};
        JobSettings settings;
        settings.keys = keys;
        settings.sealPasses = 1;
        settings.sealKiB = 8;
        EngineJobs jobs(settings);
        if (sealed && name.find(".KT") != std::string::npos) {
            // A sealed file of the large content, made before the interruption.
            const fs::path plain = dir.Path() / "plain.bin";
            fs::rename(path, plain);
            jobs.Run(Direction::Encrypt, true, plain.string(), path.string(), console);
            fs::remove(plain);
        }
        WatchInterrupts();
        std::raise(SIGINT);
        if (pass) {
            interrupted = RunSelfExtractingPass(path.string(), "", keys, kLargeSize, false, false, console).interrupted;
        } else {
            const Direction direction = name.find(".KT") == std::string::npos ? Direction::Encrypt : Direction::Decrypt;
            interrupted = jobs.Run(direction, sealed, path.string(), "", console).interrupted;
        }
        clean = dir.Names() == std::vector<std::string>{name};
    }
    std::exit(interrupted && clean ? 0 : 1);
}

TEST(JobDrivers, AnInterruptedJobLeavesOnlyItsInput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string block = "data.bin" + std::string(1, '\0') + std::string(256 - 9, '0');
    EXPECT_EXIT(InterruptedJobIn("big.bin", "", false), ::testing::ExitedWithCode(0), "") << "encryption";
    EXPECT_EXIT(InterruptedJobIn("big.KT2", "", false), ::testing::ExitedWithCode(0), "") << "decryption";
    EXPECT_EXIT(InterruptedJobIn("big.bin", "", false, true), ::testing::ExitedWithCode(0), "") << "sealing";
    EXPECT_EXIT(InterruptedJobIn("big.KT4", "", false, true), ::testing::ExitedWithCode(0), "") << "unsealing";
    EXPECT_EXIT(InterruptedJobIn("big.KT3.exe", std::string(static_cast<size_t>(ktf::kStubSize), '\0') + block, true),
                ::testing::ExitedWithCode(0), "")
        << "self-extracting decryption";
}

} // namespace
} // namespace ktf::cli
