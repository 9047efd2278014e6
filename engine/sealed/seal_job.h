// The sealed encryption job behind SealCipher: one source file into a new ".KT4" file beside it under a
// random name, a slice per call, reporting progress through the engine state. With the self-extracting
// option the output is a program, random name + ".KT4.exe": the receiver program, the sealed part, and
// the trailer that locates it (sealed_trailer.h).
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
    // there. The receiver program is engine.stubPath if chosen, else KTF_SEALED_STUB_FILE_NAME in the
    // current directory; a missing, empty or oversized one (or not a regular file) fails the start with
    // KTF_JOB_STUB_MISSING, nothing written. Holds chunk buffers: the caller keeps it in static storage or on the heap.
    // programPath, when given, names the receiver program in place of the engine's choice, with no limit
    // but the file layer's; the caller keeps it alive.
    SealJob(EngineState& engine, FileOps& files, JobRules rules = {}, const char* programPath = nullptr);
    SealJob(const SealJob&) = delete;
    SealJob& operator=(const SealJob&) = delete;
    ~SealJob() { Abandon(); }

    // A non-empty path starts a job and does its first slice; an empty path (or nullptr) does the next.
    // Returns a KTF_JOB_ code; once the job has ended, further continuation calls return its result.
    int Call(const char* path);
    // The same, a start call putting the output at outputPath instead of beside the source (nullptr or
    // empty: beside it; ending in a separator: in that folder, under a random name).
    int Call(const char* path, const char* outputPath);
    // Drops a running job, leaving nothing of its output.
    void Abandon();
    // The files of the current or last job: why its source was kept or its output not put in place.
    const JobFiles& Files() const { return files_; }

private:
    int Start(const char* path, const char* outputPath);
    bool ReserveOutput(const char* path, size_t folderLength);
    int OpenProgram();
    int CopyProgram();
    int Slice();
    int Finish();
    int Fail(int code);

    EngineState& engine_;
    JobFiles files_;
    const char* programPath_;
    SealedWriter writer_;
    int status_ = KTF_JOB_REFUSED; // nothing to continue before the first start
    bool running_ = false;
    // A random output name, held by an empty file of ours until the complete output replaces it, so that
    // no other file of that name is ever replaced; unneeded where the commit itself never replaces.
    char outputPath_[kMaxFilePathBytes + 1] = {};
    bool reserved_ = false;
    int64_t bytesRead_ = 0;
    bool selfExtracting_ = false;
    FileHandle program_ = kNoFile;
    uint64_t programBytes_ = 0; // copied in front of the sealed part
    uint64_t sealedBytes_ = 0;  // of the sealed part written so far
    uint8_t block_[kChunkBytes];
};

} // namespace ktf::sealed
