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

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs a job to its end; seconds, or a negative number when it failed.
double Timed(const std::function<int(const char*)>& job, const std::string& path)
{
    const auto start = Clock::now();
    int result = job(path.c_str());
    while (result == KTF_JOB_RUNNING) {
        volatile long long bytes = GetProcBytes64();
        (void)bytes;
        result = job("");
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result == KTF_JOB_DONE ? seconds : -1.0;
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
    double level3 = 0, level3Back = 0, sealed = 0, sealedBack = 0;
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
    const auto kdfStart = Clock::now();
    const bool derived = ktf::sealed::DeriveKey(theory, keyword, ktf::sealed::kDefaultCost, salt, key);
    const double kdf = std::chrono::duration<double>(Clock::now() - kdfStart).count();
    const long kdfKiB = PeakKiB();
    fs::remove_all(folder);

    if (level3 < 0 || level3Back < 0 || sealed < 0 || sealedBack < 0 || !derived) {
        std::fprintf(stderr, "sealed_bench: a job failed\n");
        return 1;
    }
    const double size = static_cast<double>(mib);
    std::printf("file: %ld MiB in the page cache\n", mib);
    std::printf("level 3 encrypt  %7.3f s  %7.1f MiB/s\n", level3, size / level3);
    std::printf("level 4 seal     %7.3f s  %7.1f MiB/s  (%.2f x level 3, key derivation excluded)\n", sealed,
                size / sealed, sealed / level3);
    std::printf("level 3 decode   %7.3f s  %7.1f MiB/s\n", level3Back, size / level3Back);
    std::printf("level 4 unseal   %7.3f s  %7.1f MiB/s  (%.2f x level 3, key derivation excluded)\n", sealedBack,
                size / sealedBack, sealedBack / level3Back);
    std::printf("key derivation at the default cost (%u passes, %u MiB): %.3f s\n", ktf::sealed::kDefaultCost.opsLimit,
                ktf::sealed::kDefaultCost.memKiB / 1024, kdf);
    std::printf("peak memory: %ld KiB at start, %ld KiB after all jobs (+%ld KiB), %ld KiB after the key derivation\n",
                startKiB, jobsKiB, jobsKiB - startKiB, kdfKiB);
    return 0;
}
