// Throughput of the payload transform: forward and inverse at each level over 64 MiB held in memory,
// with a 16-byte theory password and a 22-byte keyword; the vector form where the processor runs it, and
// the scalar tables beside it. Jobs transform blocks of 256 KiB fresh from a read, so the rows over one
// such block held in the cache show the cost a job meets; the 64 MiB rows are bound by memory.
#include "format.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr size_t kBufferBytes = size_t{64} << 20;
constexpr size_t kBlockBytes = size_t{256} << 10;
// Jobs hand the transform slices of this size, like a driver reading a file in blocks.
constexpr size_t kSliceBytes = size_t{1} << 20;

std::vector<uint8_t>& Buffer()
{
    static std::vector<uint8_t> buffer = [] {
        std::vector<uint8_t> bytes(kBufferBytes);
        std::mt19937 rng(1);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(rng());
        return bytes;
    }();
    return buffer;
}

void Transform(benchmark::State& state, char level, bool forward, const char* theoryText = "Th3ory\xB1Pass-16by",
               bool vector = true, size_t bytes = kBufferBytes)
{
    ktf::KeyText theory, keyword;
    theory.Assign(theoryText);
    keyword.Assign("The keyword, 22 bytes!");
    auto transform = std::make_unique<ktf::PayloadTransform>();
    transform->AllowVectorForm(vector);
    uint8_t* data = Buffer().data();
    const size_t slice = std::min(bytes, kSliceBytes);
    for (auto _ : state) {
        transform->Begin(theory, keyword, level);
        for (size_t at = 0; at < bytes; at += slice) {
            if (forward)
                transform->Encrypt(data + at, slice);
            else
                transform->Decrypt(data + at, slice);
        }
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    state.SetLabel(transform->RunsVectorForm() ? "vector" : "scalar");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

} // namespace

// clang-format off
BENCHMARK_CAPTURE(Transform, EncryptLow, ktf::kLevelLow, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transform, DecryptLow, ktf::kLevelLow, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transform, EncryptMiddle, ktf::kLevelMiddle, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transform, DecryptMiddle, ktf::kLevelMiddle, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transform, EncryptHigh, ktf::kLevelHigh, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transform, DecryptHigh, ktf::kLevelHigh, false)->Unit(benchmark::kMillisecond);
// A one-byte password is the worst case for a loop that runs once per password position.
BENCHMARK_CAPTURE(Transform, EncryptHighOneBytePassword, ktf::kLevelHigh, true, "k")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transform, DecryptHighOneBytePassword, ktf::kLevelHigh, false, "k")->Unit(benchmark::kMillisecond);
// One block of a job, in the cache; then the scalar tables for comparison.
BENCHMARK_CAPTURE(Transform, EncryptHighBlock, ktf::kLevelHigh, true, "Th3ory\xB1Pass-16by", true, kBlockBytes);
BENCHMARK_CAPTURE(Transform, DecryptHighBlock, ktf::kLevelHigh, false, "Th3ory\xB1Pass-16by", true, kBlockBytes);
BENCHMARK_CAPTURE(Transform, EncryptHighBlockScalar, ktf::kLevelHigh, true, "Th3ory\xB1Pass-16by", false, kBlockBytes);
BENCHMARK_CAPTURE(Transform, DecryptHighBlockScalar, ktf::kLevelHigh, false, "Th3ory\xB1Pass-16by", false, kBlockBytes);
BENCHMARK_CAPTURE(Transform, EncryptHighScalar, ktf::kLevelHigh, true, "Th3ory\xB1Pass-16by", false);
// clang-format on

BENCHMARK_MAIN();
