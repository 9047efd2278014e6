#include "filter.h"

#include "format.h"
#include "interrupts.h"
#include "keys.h"
#include "ktfengine.h"
#include "platform.h"
#include "sealed_filter.h"

#include <memory>

namespace ktf::cli {
namespace {

// Bytes read, transformed and written at a time: the engine's own block size.
constexpr size_t kBlockBytes = size_t{1} << 18;

// Level 4: the stream's own header says how to open it.
int RunSealedFilter(Direction direction, const Keys& keys, Console& console)
{
    if (direction == Direction::Encrypt) {
        int opsLimit = 0, memKiB = 0;
        GetSealCost(&opsLimit, &memKiB);
        return SealStandardInput(keys, opsLimit, memKiB, console);
    }
    UseBinaryStandardStreams();
    uint8_t start[64];
    size_t have = 0;
    std::string error;
    while (have < sizeof start) {
        const int64_t n = ReadStandardInput(start + have, sizeof start - have, error);
        if (n < 0) {
            console.Error("standard input: cannot be read: " + error);
            return 1;
        }
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    return OpenSealedStandardInput(start, have, keys, console);
}

} // namespace

int RunFilter(Direction direction, char level, const Keys& keys, Console& console)
{
    if (level == KTF_LEVEL_SEALED)
        return RunSealedFilter(direction, keys, console);
    KeyText theory, keyword;
    theory.Assign(keys.theoryPassword.c_str());
    keyword.Assign(keys.keyword.c_str());
    const auto transform = std::make_unique<PayloadTransform>(); // large tables: never on the stack
    transform->Begin(theory, keyword, level);
    const auto block = std::make_unique<uint8_t[]>(kBlockBytes);

    UseBinaryStandardStreams();
    const int64_t total = StandardInputSize();
    int64_t done = 0;
    std::string error;
    console.BeginProgress("standard input");
    for (;;) {
        const int64_t n = ReadStandardInput(block.get(), kBlockBytes, error);
        if (Interrupted())
            return 130;
        if (n < 0) {
            console.Error("standard input: cannot be read: " + error);
            return 1;
        }
        if (n == 0)
            break;
        const auto size = static_cast<size_t>(n);
        if (direction == Direction::Encrypt)
            transform->Encrypt(block.get(), size);
        else
            transform->Decrypt(block.get(), size);
        if (!WriteStandardOutput(block.get(), size, error)) {
            if (Interrupted())
                return 130;
            console.Error("standard output: cannot be written: " + error);
            return 1;
        }
        done += n;
        console.Progress(total > 0 ? static_cast<int>(done * 100 / total) : -1, done);
    }
    console.EndProgress();
    return 0;
}

} // namespace ktf::cli
