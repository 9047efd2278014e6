/*
 * Adapts a BlockRing to one input file and a StagedOutput. The ring calls back through two static
 * functions that get this object as context. Refill turns each block the ring hands out into the
 * window data_[begin_, end_) that Carry consumes.
 */
#include "block_passage.h"

namespace ktf {

BlockPassage::BlockPassage(FileOps& files, StagedOutput& output)
    : files_(files), output_(output), ring_(&BlockPassage::ReadInput, &BlockPassage::WriteOutput, this)
{
}

int64_t BlockPassage::ReadInput(void* passage, uint8_t* data, size_t size)
{
    auto& self = *static_cast<BlockPassage*>(passage);
    return self.files_.Read(self.file_, data, size);
}

bool BlockPassage::WriteOutput(void* passage, const uint8_t* data, size_t size)
{
    return static_cast<BlockPassage*>(passage)->output_.Write(data, size);
}

void BlockPassage::Attach(FileHandle file)
{
    // Stopping first ends the previous input's workers and drops its unwritten blocks, so the next
    // Refill starts a new input from the first block.
    ring_.Stop();
    file_ = file;
    data_ = nullptr;
    begin_ = end_ = 0;
}

BlockPassage::Fill BlockPassage::Refill()
{
    if (begin_ < end_)
        return Fill::Data;
    if (file_ == kNoFile)
        return Fill::ReadError;
    // Next hands on the used-up block, with the caller's changes, and fetches another. A failed
    // write of an earlier block is reported before the new block is looked at.
    const BlockRing::Block block = ring_.Next();
    if (ring_.WriteFailed())
        return Fill::WriteError;
    data_ = block.data;
    begin_ = 0;
    end_ = block.size;
    switch (block.kind) {
    case BlockRing::Kind::Data:
        return Fill::Data;
    case BlockRing::Kind::End:
        return Fill::End;
    case BlockRing::Kind::ReadError:
        break;
    }
    return Fill::ReadError;
}

bool BlockPassage::PassOn()
{
    // Writes data_[0, begin_), the bytes taken so far, after every earlier block.
    return ring_.WriteCurrent(begin_);
}

} // namespace ktf
