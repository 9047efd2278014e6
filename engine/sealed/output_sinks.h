// The sealed writer's sink onto a job's staged output, counting the bytes it passes on.
#pragma once

#include "files/staged_output.h"
#include "sealed_writer.h"

#include <cstdint>

namespace ktf::sealed {

class StagedSink final : public SealedSink {
public:
    StagedSink(StagedOutput& output, uint64_t& written) : output_(output), written_(written) {}
    bool Put(const uint8_t* data, size_t size) override
    {
        if (!output_.Write(data, size))
            return false;
        written_ += size;
        return true;
    }

private:
    StagedOutput& output_;
    uint64_t& written_;
};

} // namespace ktf::sealed
