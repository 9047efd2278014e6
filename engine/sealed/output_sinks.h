// The sealed writer's and reader's sinks onto a job's staged output.
#pragma once

#include "files/staged_output.h"
#include "sealed_writer.h"

namespace ktf::sealed {

class StagedSink final : public SealedSink {
public:
    explicit StagedSink(StagedOutput& output) : output_(output) {}
    bool Put(const uint8_t* data, size_t size) override { return output_.Write(data, size); }

private:
    StagedOutput& output_;
};

} // namespace ktf::sealed
