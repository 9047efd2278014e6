/*
 * Runs the ring as a monitor shared by the caller and up to two worker threads. Between Stops, the
 * counters read_, handed_ and written_ only grow and place each block in one phase. Slot n %
 * kRingBlocks is reused for block n + kRingBlocks once block n is written. The caller reads and
 * writes on its own thread until a full first block starts the workers; from then on it mostly
 * waits while the reader fills free slots and the writer drains handed-on ones. Every read and
 * write runs with the monitor released, and error codes are carried back to the caller's thread.
 */
#include "block_ring.h"

namespace ktf {
namespace {

// Who waits on which channel of the monitor.
constexpr int kReaderChannel = 0; // for a free slot
constexpr int kWriterChannel = 1; // for a block handed on
constexpr int kCallerChannel = 2; // for a block read, a slot or every write done

} // namespace

BlockRing::BlockRing(ReadFunction read, WriteFunction write, void* context, bool readAhead, bool writeBehind)
    : readFunction_(read), writeFunction_(write), context_(context), readAhead_(readAhead), writeBehind_(writeBehind)
{
}

bool BlockRing::ReadInto(uint64_t sequence)
{
    const size_t slot = sequence % kRingBlocks;
    if (!slots_[slot])
        slots_[slot].reset(new uint8_t[kBlockBytes]);
    // A buffer, once allocated, stays in its slot across Stops and is reused for every later block
    // there.
    const int64_t n = slots_[slot] ? readFunction_(context_, slots_[slot].get(), kBlockBytes) : -1;
    sizes_[slot] = n > 0 ? static_cast<size_t>(n) : 0;
    writeFrom_[slot] = 0;
    kinds_[slot] = n > 0 ? Kind::Data : n == 0 ? Kind::End : Kind::ReadError;
    // The code is saved here because the read may have run on the reader thread; Next restores it
    // on the caller's thread.
    if (n < 0)
        readError_ = ThreadErrorCode();
    return n > 0;
}

void BlockRing::WriteHeldBlock(size_t slot)
{
    const size_t from = writeFrom_[slot];
    // A block is still counted as written when skipped after a failure, so waits on written_ end.
    const bool skip = writeFailed_ || from >= sizes_[slot];
    monitor_.Unlock();
    const bool ok = skip || writeFunction_(context_, slots_[slot].get() + from, sizes_[slot] - from);
    const int code = ok ? 0 : ThreadErrorCode();
    monitor_.Lock();
    if (!ok)
        FailWrite(code);
    ++written_;
}

void BlockRing::FailWrite(int code)
{
    // Only the first failure's code is kept.
    if (!writeFailed_)
        writeError_ = code;
    writeFailed_ = true;
}

BlockRing::Block BlockRing::Next()
{
    monitor_.Lock();
    if (holding_) {
        const size_t slot = handed_ % kRingBlocks;
        // End and ReadError blocks are never handed on, so later calls return the same block.
        if (kinds_[slot] == Kind::Data) {
            ++handed_;
            holding_ = false;
            if (writer_.Running()) {
                monitor_.Wake(kWriterChannel);
            } else {
                // No writer: the block is written here, and every earlier one already was.
                WriteHeldBlock(slot);
                monitor_.Wake(kReaderChannel);
            }
        }
    }
    // Example: on the first call read_ = handed_ = 0. The caller reads block 0 itself. If it holds
    // all 262144 bytes, the workers start and later blocks come from the reader.
    while (!holding_ && handed_ == read_) {
        if (reader_.Running()) {
            monitor_.Wait(kCallerChannel);
            continue;
        }
        // With the writer running, read_ - written_ reaching 8 means every slot holds an unwritten
        // block.
        if (read_ - written_ >= kRingBlocks) {
            monitor_.Wait(kCallerChannel); // the writer frees a slot
            continue;
        }
        const uint64_t sequence = read_;
        monitor_.Unlock();
        const bool data = ReadInto(sequence);
        monitor_.Lock();
        ++read_;
        // A full block says more may follow: from now on the workers read and write.
        if (data && sizes_[sequence % kRingBlocks] == kBlockBytes && !stopping_)
            StartWorkers();
    }
    holding_ = true;
    const size_t slot = handed_ % kRingBlocks;
    Block block;
    block.kind = kinds_[slot];
    block.data = slots_[slot].get();
    block.size = sizes_[slot];
    // Copied under the lock, because the reader may overwrite readError_ once the monitor is
    // released.
    const int code = readError_;
    monitor_.Unlock();
    if (block.kind == Kind::ReadError)
        SetThreadErrorCode(code);
    return block;
}

bool BlockRing::WriteCurrent(size_t upTo)
{
    monitor_.Lock();
    // Earlier blocks must be written first, so the output keeps input order.
    while (written_ < handed_)
        monitor_.Wait(kCallerChannel);
    if (holding_) {
        const size_t slot = handed_ % kRingBlocks;
        const size_t from = writeFrom_[slot];
        if (upTo > sizes_[slot])
            upTo = sizes_[slot];
        if (upTo > from && !writeFailed_) {
            monitor_.Unlock();
            const bool ok = writeFunction_(context_, slots_[slot].get() + from, upTo - from);
            const int code = ok ? 0 : ThreadErrorCode();
            monitor_.Lock();
            if (!ok)
                FailWrite(code);
        }
        // Example: WriteCurrent(1000) on a fresh block writes bytes 0 to 1000 and sets writeFrom_
        // to 1000; when Next hands the block on, only bytes 1000 to its end are written.
        if (upTo > from)
            writeFrom_[slot] = upTo;
    }
    const bool failed = writeFailed_;
    const int code = writeError_;
    monitor_.Unlock();
    if (failed)
        SetThreadErrorCode(code);
    return !failed;
}

bool BlockRing::WriteFailed()
{
    monitor_.Lock();
    const bool failed = writeFailed_;
    const int code = writeError_;
    monitor_.Unlock();
    if (failed)
        SetThreadErrorCode(code);
    return failed;
}

void BlockRing::Stop()
{
    monitor_.Lock();
    stopping_ = true;
    // Every channel is woken, so each waiting thread sees stopping_ and leaves its loop before the
    // joins.
    for (int channel = 0; channel < Monitor::kChannels; ++channel)
        monitor_.Wake(channel);
    monitor_.Unlock();
    reader_.Join();
    writer_.Join();
    // The joins come first, so no worker touches the counters while they are reset.
    read_ = handed_ = written_ = 0;
    holding_ = readerDone_ = stopping_ = writeFailed_ = false;
    readError_ = writeError_ = 0;
}

void BlockRing::StartWorkers()
{
    if (readAhead_ && !reader_.Running())
        reader_.Start([](void* ring) { static_cast<BlockRing*>(ring)->ReaderLoop(); }, this);
    if (writeBehind_ && !writer_.Running())
        writer_.Start([](void* ring) { static_cast<BlockRing*>(ring)->WriterLoop(); }, this);
}

void BlockRing::ReaderLoop()
{
    monitor_.Lock();
    for (;;) {
        // Reading waits while all kRingBlocks slots hold blocks not yet written.
        while (!stopping_ && !readerDone_ && read_ - written_ >= kRingBlocks)
            monitor_.Wait(kReaderChannel);
        if (stopping_ || readerDone_)
            break;
        const uint64_t sequence = read_;
        monitor_.Unlock();
        const bool data = ReadInto(sequence);
        monitor_.Lock();
        ++read_;
        // After the end or a failed read, the reader stops; the caller gets that block as the last
        // one.
        readerDone_ = !data;
        monitor_.Wake(kCallerChannel);
    }
    monitor_.Unlock();
}

void BlockRing::WriterLoop()
{
    monitor_.Lock();
    for (;;) {
        while (!stopping_ && written_ == handed_)
            monitor_.Wait(kWriterChannel);
        if (stopping_)
            break;
        WriteHeldBlock(written_ % kRingBlocks);
        // Both the reader and a caller waiting for a free slot or for all writes to finish are
        // woken.
        monitor_.Wake(kReaderChannel);
        monitor_.Wake(kCallerChannel);
    }
    monitor_.Unlock();
}

} // namespace ktf
