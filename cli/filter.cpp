#include "filter.h"

#include "files/block_ring.h"
#include "format.h"
#include "interrupts.h"
#include "keys.h"
#include "ktfengine.h"
#include "platform.h"
#include "sealed_filter.h"

#include <memory>

namespace ktf::cli {
namespace {

// The standard streams as the block ring reads and writes them, with the cause of the first failure.
struct Streams {
    std::string readError;
    std::string writeError;

    static int64_t Read(void* streams, uint8_t* data, size_t size)
    {
        return ReadStandardInput(data, size, static_cast<Streams*>(streams)->readError);
    }
    static bool Write(void* streams, const uint8_t* data, size_t size)
    {
        return WriteStandardOutput(data, size, static_cast<Streams*>(streams)->writeError);
    }
};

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

    UseBinaryStandardStreams();
    const int64_t total = StandardInputSize();
    // Files are read ahead and written behind by threads of their own; a pipe or a terminal, which can
    // block for good, is read or written here, where an interruption cuts the wait short.
    Streams streams;
    BlockRing ring(&Streams::Read, &Streams::Write, &streams, total >= 0, StandardOutputIsFile());
    transform->Begin(theory, keyword, level);
    int64_t done = 0;
    console.BeginProgress("standard input");
    for (;;) {
        const BlockRing::Block block = ring.Next();
        if (Interrupted())
            return 130;
        if (ring.WriteFailed()) {
            console.Error("standard output: cannot be written: " + streams.writeError);
            return 1;
        }
        if (block.kind == BlockRing::Kind::ReadError) {
            console.Error("standard input: cannot be read: " + streams.readError);
            return 1;
        }
        if (block.kind == BlockRing::Kind::End)
            break;
        if (direction == Direction::Encrypt)
            transform->Encrypt(block.data, block.size);
        else
            transform->Decrypt(block.data, block.size);
        done += static_cast<int64_t>(block.size);
        console.Progress(total > 0 ? static_cast<int>(done * 100 / total) : -1, done);
    }
    if (!ring.WriteCurrent(0)) {
        if (Interrupted())
            return 130;
        console.Error("standard output: cannot be written: " + streams.writeError);
        return 1;
    }
    console.EndProgress();
    return 0;
}

} // namespace ktf::cli
