#include "block_passage.h"

namespace ktf {

void BlockPassage::Attach(FileHandle file)
{
    file_ = file;
    written_ = begin_ = end_ = 0;
}

BlockPassage::Fill BlockPassage::Refill()
{
    if (begin_ < end_)
        return Fill::Data;
    if (!PassOn())
        return Fill::WriteError;
    written_ = begin_ = end_ = 0;
    if (file_ == kNoFile)
        return Fill::ReadError;
    const int64_t n = files_.Read(file_, buffer_, sizeof buffer_);
    if (n < 0)
        return Fill::ReadError;
    end_ = static_cast<size_t>(n);
    return n > 0 ? Fill::Data : Fill::End;
}

bool BlockPassage::PassOn()
{
    if (written_ == begin_)
        return true;
    const bool ok = output_.Write(buffer_ + written_, begin_ - written_);
    written_ = begin_;
    return ok;
}

} // namespace ktf
