// Carries an input file to a staged output in large blocks, letting the caller change the bytes on the way.
#pragma once

#include "block_ring.h"
#include "file_ops.h"
#include "staged_output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ktf {

// The caller takes each block's bytes in pieces of any size, may change them in place, and every byte taken
// goes on to the output as it then stands, written once the block is used up or on PassOn(). Blocks are
// read ahead and written behind (see block_ring.h), so one buffer serves input and output and no byte is
// copied in user space.
class BlockPassage {
public:
    // Why Carry stopped: it carried its limit, met the end of the input, or a read or write failed.
    enum class Stop { Limit, End, ReadError, WriteError };

    BlockPassage(FileOps& files, StagedOutput& output);
    BlockPassage(const BlockPassage&) = delete;
    BlockPassage& operator=(const BlockPassage&) = delete;

    // Reads from file next (kNoFile: from nothing, stopping the reading and writing of the last input).
    // The bytes taken from the previous input must have been passed on.
    void Attach(FileHandle file);
    // Writes the bytes taken and not yet written, and waits until every one of them is.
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
            const size_t size = std::min(end_ - begin_, limit - carried);
            change(data_ + begin_, size);
            begin_ += size;
            carried += size;
        }
        return Stop::Limit;
    }

private:
    enum class Fill { Data, End, ReadError, WriteError };

    // Makes at least one byte available, first handing on what was taken if the block is used up.
    Fill Refill();
    static int64_t ReadInput(void* passage, uint8_t* data, size_t size);
    static bool WriteOutput(void* passage, const uint8_t* data, size_t size);

    FileOps& files_;
    StagedOutput& output_;
    FileHandle file_ = kNoFile;
    BlockRing ring_;
    uint8_t* data_ = nullptr; // the current block
    size_t begin_ = 0;        // data_[0, begin_) was taken
    size_t end_ = 0;          // data_[begin_, end_) is available
};

} // namespace ktf
