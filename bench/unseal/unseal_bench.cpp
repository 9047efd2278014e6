// Restoring a self-extracting file with the decryptor's pass, against the engine's RtnCipher decoding
// the plain encrypted file of the same source, driven as the application drives it.
//
//   unseal_bench [SIZE_MIB]     (default 256) in a scratch folder under $TMPDIR; best of six runs each
#include "ktfengine.h"
#include "unseal_pass.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kTheory = "Theory#Pass-16ch";
constexpr const char* kKeyword = "keyword of twenty-two!";
constexpr int kRuns = 6;

void WriteSource(const fs::path& path, size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(size_t{1} << 20);
    uint32_t x = 2463534242u;
    for (size_t done = 0; done < bytes; done += block.size()) {
        for (char& c : block) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - done)));
    }
}

template <typename Call> bool Drive(Call call, const char* path)
{
    int result = call(path);
    while (result == KTF_JOB_RUNNING) {
        volatile int rate = GetRate(); // what the application reads between calls
        (void)rate;
        result = call("");
    }
    return result == KTF_JOB_DONE;
}

// Encrypts source at level (self-extracting or plain) and returns the output's path.
fs::path Encrypt(const fs::path& source, char level, bool selfExtracting)
{
    SetExType(level);
    SetExtract(selfExtracting ? 1 : 0);
    if (!Drive([](const char* p) { return GoCipher(p); }, source.c_str())) {
        std::fprintf(stderr, "unseal_bench: encryption failed\n");
        std::exit(1);
    }
    return source.parent_path() / GetConvName();
}

struct Timing {
    double wall = 1e9; // best wall-clock seconds
    double cpu = 1e9;  // processor seconds (user + system) of that kind of run, best
};

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <typename Run> void TimeOnce(Timing& timing, Run run)
{
    const double cpuStart = CpuSeconds();
    const auto start = Clock::now();
    run();
    timing.wall = std::min(timing.wall, std::chrono::duration<double>(Clock::now() - start).count());
    timing.cpu = std::min(timing.cpu, CpuSeconds() - cpuStart);
}

} // namespace

int main(int argc, char** argv)
{
    const size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    const fs::path work = fs::temp_directory_path() / ("ktf-unseal-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::current_path(work);
    // The pass never runs the stub: a zero-filled one of the fixed size makes the same container.
    fs::resize_file((std::ofstream("ktfunseal.exe"), work / "ktfunseal.exe"), ktf::kStubSize);

    ktfinit();
    SetKey(kTheory);
    SetPass(kKeyword);
    ktf::KeyText theory;
    ktf::KeyText keyword;
    theory.Assign(kTheory);
    keyword.Assign(kKeyword);

    std::printf("%zu MiB, best of %d           seconds   MiB/s  processor s\n", mib, kRuns);
    for (const char level : {'F', '2', '3'}) {
        const fs::path source = work / "data.bin";
        WriteSource(source, mib << 20);
        const fs::path plain = Encrypt(source, level, false);
        const fs::path sfx = Encrypt(source, level, true);
        fs::remove(source);

        // Interleaved, in turns of order, so that a busy moment of the machine hits both alike. Each run
        // writes a new file: replacing the previous run's output costs extra on some file systems.
        Timing engine;
        Timing pass;
        const auto runEngine = [&] {
            fs::remove(source);
            TimeOnce(engine, [&] {
                if (!Drive([](const char* p) { return RtnCipher(p, *p != '\0' ? 8 : 0); }, plain.c_str()))
                    std::exit(1);
            });
        };
        const auto runPass = [&] {
            fs::remove(source);
            TimeOnce(pass, [&] {
                if (ktf::unseal::RunUnsealPass(sfx.c_str(), theory, keyword).outcome !=
                    ktf::unseal::PassOutcome::Restored)
                    std::exit(1);
            });
        };
        for (int i = 0; i < kRuns; ++i) {
            if (i % 2 == 0) {
                runEngine();
                runPass();
            } else {
                runPass();
                runEngine();
            }
        }
        const double size = static_cast<double>(mib);
        std::printf("level %c  RtnCipher            %7.3f %7.0f %7.3f\n", level, engine.wall, size / engine.wall,
                    engine.cpu);
        std::printf("level %c  self-extracting pass %7.3f %7.0f %7.3f   ratio %.2f (processor %.2f)\n", level,
                    pass.wall, size / pass.wall, pass.cpu, pass.wall / engine.wall, pass.cpu / engine.cpu);
        fs::remove(plain);
        fs::remove(sfx);
        fs::remove(source);
    }
    fs::current_path(work.parent_path());
    fs::remove_all(work);
    return 0;
}
