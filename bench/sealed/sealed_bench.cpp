// Sealed jobs (level 4) against level 3 on one large file in the page cache, both driven through the
// exports as the application drives them. The key derivation is left out of the job times (the jobs run at
// the least cost) and timed on its own at the default cost; peak memory is noted for each part.
//
//   sealed_bench [SIZE_MIB] [FOLDER]      (defaults: 512, the system's temporary folder)
#include "ktfengine.h"
#include "sealed_format.h"
#include "sealed_key.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Processor time of the process so far (user and system), less sensitive than the wall clock to other
// work on the machine.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Times {
    double wall = -1;
    double processor = -1;
};

// Runs a job to its end; its times, or negative ones when it failed.
Times Timed(const std::function<int(const char*)>& job, const std::string& path)
{
    const double processor = ProcessorSeconds();
    const auto start = Clock::now();
    int result = job(path.c_str());
    while (result == KTF_JOB_RUNNING) {
        volatile long long bytes = GetProcBytes64();
        (void)bytes;
        result = job("");
    }
    if (result != KTF_JOB_DONE)
        return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(), ProcessorSeconds() - processor};
}

void Report(const char* what, const Times& times, double mib, const Times* base)
{
    std::printf("%-16s %7.3f s wall %7.3f s processor %7.1f MiB/s", what, times.wall, times.processor,
                mib / times.processor);
    if (base != nullptr)
        std::printf("  (%.2f x level 3 in processor time, key derivation excluded)", times.processor / base->processor);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const long mib = argc > 1 ? std::atol(argv[1]) : 512;
    const fs::path folder = fs::path(argc > 2 ? argv[2] : fs::temp_directory_path().string()) / "ktf-sealed-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path source = folder / "data.bin";
    {
        std::ofstream out(source, std::ios::binary);
        std::vector<char> block(1 << 20);
        unsigned x = 12345;
        for (long i = 0; i < mib; ++i) {
            for (char& c : block)
                c = static_cast<char>(x = x * 1103515245u + 12345u);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    ktfinit();
    SetKey("Ab3x/Q.w");
    SetPass("key word-7");
    SetExType('3');
    SetSealCost(1, 8);
    const long startKiB = PeakKiB();

    auto seal = [](const char* p) { return SealCipher(p); };
    auto unseal = [](const char* p) { return UnsealCipher(p); };
    auto encrypt = [](const char* p) { return GoCipher(p); };
    auto decode = [](const char* p) { return RtnCipher(p, p[0] != '\0' ? 8 : 0); };

    // A first pass of each warms the page cache; the second counts.
    Times level3, level3Back, sealed, sealedBack;
    for (int pass = 0; pass < 2; ++pass) {
        level3 = Timed(encrypt, source.string());
        const fs::path encrypted = folder / GetConvName();
        fs::rename(source, folder / "kept.bin");
        level3Back = Timed(decode, encrypted.string());
        fs::remove(encrypted);
        fs::remove(source);
        fs::rename(folder / "kept.bin", source);

        sealed = Timed(seal, source.string());
        const fs::path sealedFile = folder / GetConvName();
        fs::rename(source, folder / "kept.bin");
        sealedBack = Timed(unseal, sealedFile.string());
        fs::remove(sealedFile);
        fs::remove(source);
        fs::rename(folder / "kept.bin", source);
    }
    const long jobsKiB = PeakKiB();

    ktf::KeyText theory, keyword;
    theory.Assign("Ab3x/Q.w");
    keyword.Assign("key word-7");
    uint8_t salt[ktf::sealed::kSaltBytes] = {};
    uint8_t key[ktf::sealed::kKeyBytes];
    const double kdfProcessor = ProcessorSeconds();
    const auto kdfStart = Clock::now();
    const bool derived = ktf::sealed::DeriveKey(theory, keyword, ktf::sealed::kDefaultCost, salt, key);
    const double kdf = std::chrono::duration<double>(Clock::now() - kdfStart).count();
    const double kdfCpu = ProcessorSeconds() - kdfProcessor;
    const long kdfKiB = PeakKiB();
    fs::remove_all(folder);

    if (level3.wall < 0 || level3Back.wall < 0 || sealed.wall < 0 || sealedBack.wall < 0 || !derived) {
        std::fprintf(stderr, "sealed_bench: a job failed\n");
        return 1;
    }
    const double size = static_cast<double>(mib);
    std::printf("file: %ld MiB in the page cache\n", mib);
    Report("level 3 encrypt", level3, size, nullptr);
    Report("level 4 seal", sealed, size, &level3);
    Report("level 3 decode", level3Back, size, nullptr);
    Report("level 4 unseal", sealedBack, size, &level3Back);
    std::printf("key derivation at the default cost (%u passes, %u MiB): %.3f s wall, %.3f s processor\n",
                ktf::sealed::kDefaultCost.opsLimit, ktf::sealed::kDefaultCost.memKiB / 1024, kdf, kdfCpu);
    std::printf("peak memory: %ld KiB at start, %ld KiB after all jobs (+%ld KiB), %ld KiB after the key derivation\n",
                startKiB, jobsKiB, jobsKiB - startKiB, kdfKiB);
    return 0;
}
