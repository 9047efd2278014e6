// The encryption job behind GoCipher: turns one source file into its plain or self-extracting encrypted
// form, a slice per call, reporting progress through the engine state.
#pragma once

#include "engine_state.h"
#include "format.h"
#include "job_common.h"
#include "job_files.h"
#include "ktfengine.h"
#include "names.h"

#include <cstdint>

namespace ktf {

// The decryptor stub copied in front of a self-extracting output, looked up in the current directory.
inline constexpr const char* kStubFileName = KTF_STUB_FILE_NAME;

class EncryptJob {
public:
    // The job reads keys, level and options from engine and reports rate, processed bytes, converted name
    // and the theory cursor there. The transform is large; the caller keeps it (and this job) in static
    // storage or on the heap.
    EncryptJob(EngineState& engine, FileOps& files, PayloadTransform& transform, const char* stubPath = kStubFileName,
               JobRules rules = {});
    EncryptJob(const EncryptJob&) = delete;
    EncryptJob& operator=(const EncryptJob&) = delete;
    ~EncryptJob() { Abandon(); }

    // A non-empty path starts a job and does its first slice; an empty path (or nullptr) does the next.
    // Returns a KTF_JOB_ code: 0 running, 1 done, -1 refused, -2 source unreadable, -3 output
    // unwritable, -4 stub missing, -5 done but the source kept (see JobFiles::Complete). Once the job has
    // ended, further continuation calls return its result.
    int Call(const char* path);
    // The same, a start call putting the output at outputPath instead of beside the source (nullptr or
    // empty: beside it). The converted name is the engine's all the same.
    int Call(const char* path, const char* outputPath);
    // Drops a running job, leaving nothing of its output.
    void Abandon();
    // The files of the current or last job: why its source was kept or its output not put in place.
    const JobFiles& Files() const { return files_; }

private:
    enum class Phase { None, CopyingStub, Payload };

    int Start(const char* path, const char* outputPath);
    int CopyStubSlice();
    int WriteNameBlock();
    int PayloadSlice();
    int Finish();
    int Fail(int code);

    EngineState& engine_;
    PayloadTransform& transform_;
    const char* stubPath_;
    JobFiles files_; // the source into the output; the passage carries the stub first

    bool started_ = false;
    int status_ = 0;
    Phase phase_ = Phase::None;
    bool selfExtracting_ = false;
    CipherName name_;
    FileHandle stubFile_ = kNoFile;
    int chunkSize_ = 1000;
    int64_t stubIndex_ = 0;    // index of the next stub byte to copy
    int64_t bytesWritten_ = 0; // stub (its size as found at the start), name block and payload
    bool endFound_ = false;    // the read that met the end of the source has happened
};

} // namespace ktf
