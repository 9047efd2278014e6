// Carries an input file to a staged output in large blocks, letting the caller change the bytes on the way.
#pragma once

#include "file_ops.h"
#include "staged_output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ktf {

// The caller takes each block's bytes in pieces of any size, may change them in place, and every byte taken
// goes on to the output as it then stands, written when the block is used up or on PassOn(). One buffer
// serves input and output, so no byte is copied in user space. The object holds a whole block: keep it in
// static storage or on the heap.
class BlockPassage {
public:
    // Why Carry stopped: it carried its limit, met the end of the input, or a read or write failed.
    enum class Stop { Limit, End, ReadError, WriteError };

    BlockPassage(FileOps& files, StagedOutput& output) : files_(files), output_(output) {}
    BlockPassage(const BlockPassage&) = delete;
    BlockPassage& operator=(const BlockPassage&) = delete;

    // Reads from file next. The bytes taken from the previous input must have been passed on.
    void Attach(FileHandle file);
    // Writes the bytes taken and not yet written.
    bool PassOn();

    // Takes up to limit bytes of the input, each piece after change(data, size) has altered it in place;
    // carried receives the count taken. The read that meets the end of the input stops it with End.
    template <typename Change> Stop Carry(size_t limit, size_t& carried, Change&& change)
    {
        carried = 0;
        while (carried < limit) {
            switch (Refill()) {
            case Fill::Data:
                break;
            case Fill::End:
                return Stop::End;
            case Fill::ReadError:
                return Stop::ReadError;
            case Fill::WriteError:
                return Stop::WriteError;
            }
            const size_t size = std::min(Available(), limit - carried);
            change(Data(), size);
            Take(size);
            carried += size;
        }
        return Stop::Limit;
    }

private:
    enum class Fill { Data, End, ReadError, WriteError };

    // Makes at least one byte available, first passing on what was taken if the block is used up.
    Fill Refill();
    size_t Available() const { return end_ - begin_; }
    uint8_t* Data() { return buffer_ + begin_; }
    void Take(size_t size) { begin_ += size; }

    FileOps& files_;
    StagedOutput& output_;
    FileHandle file_ = kNoFile;
    size_t written_ = 0;          // buffer_[0, written_) is on the output
    size_t begin_ = 0;            // buffer_[written_, begin_) was taken and waits to be written
    size_t end_ = 0;              // buffer_[begin_, end_) is available
    uint8_t buffer_[kBlockBytes]; // left uninitialised: only bytes read are ever looked at
};

} // namespace ktf
