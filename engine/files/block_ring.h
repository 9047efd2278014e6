// Blocks read ahead and written behind: while the caller works on one block, the next ones are being read
// and the finished ones written, each by a thread of its own. Small inputs never start a thread: the first
// block is read on the caller's thread, and the workers start only when it came back full. At most
// kRingBlocks blocks of kBlockBytes are held, whatever the size of the input.
#pragma once

#include "file_ops.h"
#include "worker.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ktf {

// Blocks held at most, each of kBlockBytes (file_ops.h): 2 MiB.
inline constexpr int kRingBlocks = 8;

class BlockRing {
public:
    // Reads up to size bytes: the count, 0 at the end of the input, -1 on a failure.
    using ReadFunction = int64_t (*)(void* context, uint8_t* data, size_t size);
    // Writes all size bytes; false on a failure.
    using WriteFunction = bool (*)(void* context, const uint8_t* data, size_t size);

    // Reads on a thread of their own only with readAhead, writes only with writeBehind: a stream that can
    // block for good (a pipe) is read or written by the caller, who can be interrupted there.
    BlockRing(ReadFunction read, WriteFunction write, void* context, bool readAhead = true, bool writeBehind = true);
    ~BlockRing() { Stop(); }
    BlockRing(const BlockRing&) = delete;
    BlockRing& operator=(const BlockRing&) = delete;

    enum class Kind { Data, End, ReadError };
    struct Block {
        Kind kind = Kind::End;
        uint8_t* data = nullptr;
        size_t size = 0;
    };

    // Hands the current block's bytes not yet written on to be written, as they now stand, and returns the
    // next block of the input; after End or ReadError the same block again. A failed read leaves its
    // error code as the calling thread's.
    Block Next();
    // Writes the current block's bytes up to upTo (after every block handed on before it); false if any
    // write so far failed, leaving its error code as the calling thread's.
    bool WriteCurrent(size_t upTo);
    // True once a write has failed; later blocks are no longer written.
    bool WriteFailed();
    // Stops the workers and drops every block not yet written; the next Next starts a new input.
    void Stop();

private:
    bool ReadInto(uint64_t sequence); // false at the end or a failure
    void ReaderLoop();
    void WriterLoop();
    void StartWorkers();
    void FailWrite(int code);
    // Writes what is left of the block in slot, the next to be written, with the monitor released
    // meanwhile, and counts it written (or dropped after a failed write). Called with the monitor held.
    void WriteHeldBlock(size_t slot);

    ReadFunction readFunction_;
    WriteFunction writeFunction_;
    void* context_;
    bool readAhead_;
    bool writeBehind_;
    std::unique_ptr<uint8_t[]> slots_[kRingBlocks];

    // Blocks are numbered as they are read; block n lives in slot n % kRingBlocks.
    Monitor monitor_;
    uint64_t read_ = 0;    // blocks read (the last one possibly the end or a failure)
    uint64_t handed_ = 0;  // blocks the caller is done with; block handed_ is the current one
    uint64_t written_ = 0; // blocks written (or dropped after a failed write)
    size_t sizes_[kRingBlocks] = {};
    Kind kinds_[kRingBlocks] = {};
    size_t writeFrom_[kRingBlocks] = {}; // bytes of the block written before it was handed on
    bool holding_ = false;               // the caller holds block handed_
    bool readerDone_ = false;            // the reader met the end or a failure
    bool stopping_ = false;
    bool writeFailed_ = false;
    int readError_ = 0;
    int writeError_ = 0;
    Worker reader_;
    Worker writer_;
};

} // namespace ktf
