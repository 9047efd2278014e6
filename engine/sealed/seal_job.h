// The sealed encryption job behind SealCipher: one source file into a new ".KT4" file beside it under a
// random name, a slice per call, reporting progress through the engine state.
#pragma once

#include "engine_state.h"
#include "job_files.h"
#include "outside_name.h"
#include "sealed_writer.h"

#include <cstdint>

namespace ktf::sealed {

class SealJob {
public:
    // Reads keys, cost and options from engine and reports rate, processed bytes and the output's name
    // there. Holds chunk buffers: the caller keeps it in static storage or on the heap.
    SealJob(EngineState& engine, FileOps& files);
    SealJob(const SealJob&) = delete;
    SealJob& operator=(const SealJob&) = delete;
    ~SealJob() { Abandon(); }

    // A non-empty path starts a job and does its first slice; an empty path (or nullptr) does the next.
    // Returns a KTF_JOB_ code; once the job has ended, further continuation calls return its result.
    int Call(const char* path);

private:
    int Start(const char* path);
    bool ReserveOutput(const char* path, size_t folderLength);
    int Slice();
    int Finish();
    int Fail(int code);
    void Abandon();

    EngineState& engine_;
    JobFiles files_;
    SealedWriter writer_;
    int status_ = KTF_JOB_REFUSED; // nothing to continue before the first start
    bool running_ = false;
    // The output's name, held by an empty file of ours until the complete output replaces it, so that
    // no other file of that name is ever replaced.
    char outputPath_[kMaxPathBytes + 1] = {};
    bool reserved_ = false;
    int64_t bytesRead_ = 0;
    uint8_t block_[kChunkBytes];
};

} // namespace ktf::sealed
