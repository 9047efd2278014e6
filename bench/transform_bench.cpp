// Throughput of the payload transform: forward and inverse at each level over 64 MiB held in memory,
// with a 16-byte theory password and a 22-byte keyword.
#include "format.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr size_t kBufferBytes = size_t{64} << 20;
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

void Transform(benchmark::State& state, char level, bool forward, const char* theoryText = "Th3ory\xB1Pass-16by")
{
    ktf::KeyText theory, keyword;
    theory.Assign(theoryText);
    keyword.Assign("The keyword, 22 bytes!");
    auto transform = std::make_unique<ktf::PayloadTransform>();
    std::vector<uint8_t>& data = Buffer();
    for (auto _ : state) {
        transform->Begin(theory, keyword, level);
        for (size_t at = 0; at < data.size(); at += kSliceBytes) {
            if (forward)
                transform->Encrypt(data.data() + at, kSliceBytes);
            else
                transform->Decrypt(data.data() + at, kSliceBytes);
        }
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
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
// clang-format on

BENCHMARK_MAIN();
