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

void EncryptLow(benchmark::State& s) { Transform(s, ktf::kLevelLow, true); }
void DecryptLow(benchmark::State& s) { Transform(s, ktf::kLevelLow, false); }
void EncryptMiddle(benchmark::State& s) { Transform(s, ktf::kLevelMiddle, true); }
void DecryptMiddle(benchmark::State& s) { Transform(s, ktf::kLevelMiddle, false); }
void EncryptHigh(benchmark::State& s) { Transform(s, ktf::kLevelHigh, true); }
void DecryptHigh(benchmark::State& s) { Transform(s, ktf::kLevelHigh, false); }
// A one-byte password is the worst case for a per-position loop.
void EncryptHighOneBytePassword(benchmark::State& s) { Transform(s, ktf::kLevelHigh, true, "k"); }
void DecryptHighOneBytePassword(benchmark::State& s) { Transform(s, ktf::kLevelHigh, false, "k"); }

}  // namespace

BENCHMARK(EncryptLow)->Unit(benchmark::kMillisecond);
BENCHMARK(DecryptLow)->Unit(benchmark::kMillisecond);
BENCHMARK(EncryptMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(DecryptMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(EncryptHigh)->Unit(benchmark::kMillisecond);
BENCHMARK(DecryptHigh)->Unit(benchmark::kMillisecond);
BENCHMARK(EncryptHighOneBytePassword)->Unit(benchmark::kMillisecond);
BENCHMARK(DecryptHighOneBytePassword)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
