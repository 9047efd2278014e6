// The decryption job behind RtnCipher: restores a plain encrypted file to the file and name it was made
// from, a slice per call, reporting progress through the engine state.
#pragma once

#include "engine_state.h"
#include "format.h"
#include "job_common.h"
#include "job_files.h"
#include "names.h"

#include <cstdint>

namespace ktf {

class DecryptJob {
public:
    // The job reads keys and the erase option from engine and reports rate, processed bytes, the
    // restored name and the theory cursor there. The transform is large; the caller keeps it (and this
    // job) in static storage or on the heap.
    DecryptJob(EngineState& engine, FileOps& files, PayloadTransform& transform, JobRules rules = {});
    DecryptJob(const DecryptJob&) = delete;
    DecryptJob& operator=(const DecryptJob&) = delete;
    ~DecryptJob() { Abandon(); }

    // A non-empty path starts a job and does its first slice; an empty path (or nullptr) does the next.
    // Returns a KTF_JOB_ code: 0 running, 1 done, -1 refused or nothing to continue, -2 source
    // unreadable, -3 output unwritable, -5 done but the source kept (see JobFiles::Complete). Once the job
    // has ended, further continuation calls return its result.
    int Call(const char* path);
    // The same, a start call putting the output at outputPath instead of beside the source (nullptr or
    // empty: beside it). The converted name is the engine's all the same.
    int Call(const char* path, const char* outputPath);
    // Drops a running job, leaving nothing of its output.
    void Abandon();
    // The files of the current or last job: why its source was kept or its output not put in place.
    const JobFiles& Files() const { return files_; }

private:
    int Start(const char* path, const char* outputPath);
    int Slice();
    int Finish();
    int Fail(int code);

    EngineState& engine_;
    PayloadTransform& transform_;
    JobFiles files_;

    int status_ = 0;
    bool running_ = false; // between two slices of a job
    RestoredName name_;
    int chunkSize_ = 1000;
    int64_t bytesProcessed_ = 0;
};

} // namespace ktf
