// The sealed decryption job behind UnsealCipher: restores a sealed file, or the sealed part of a
// self-extracting one (found through its trailer, never by running it), beside it under the name its
// record carries, a slice per call. Nothing is created before the first chunk has opened, and the output
// is put in place (and the source erased, if asked) only once the final chunk has.
#pragma once

#include "engine_state.h"
#include "job_files.h"
#include "restored_name.h"
#include "sealed_place.h"
#include "sealed_reader.h"

#include <cstdint>

namespace ktf::sealed {

class UnsealJob : private PlainSink {
public:
    // Reads keys and the erase option from engine and reports rate, processed bytes and the restored name
    // there. Holds chunk buffers: the caller keeps it in static storage or on the heap.
    UnsealJob(EngineState& engine, FileOps& files, JobRules rules = {});
    UnsealJob(const UnsealJob&) = delete;
    UnsealJob& operator=(const UnsealJob&) = delete;
    ~UnsealJob() override { Abandon(); }

    // A non-empty path starts a job: reads the header, derives the key and opens the first chunk. An empty
    // path (or nullptr) does the next slice. Returns a KTF_JOB_ code; once the job has ended, further
    // continuation calls return its result.
    int Call(const char* path);
    // The same, a start call putting the output at outputPath instead of beside the source (nullptr or
    // empty: beside it; ending in a separator: in that folder, under the restored name).
    int Call(const char* path, const char* outputPath);
    // Drops a running job, leaving nothing of its output.
    void Abandon();
    // The files of the current or last job: why its source was kept or its output not put in place.
    const JobFiles& Files() const { return files_; }

private:
    int Start(const char* path, const char* outputPath);
    // Reads up to size bytes of the source into block_ and feeds them to the reader: the count read (0 at
    // the end of the source), or a KTF_JOB_ failure code below zero.
    int64_t ReadAndFeed(size_t size);
    int Slice();
    int Finish();
    int Fail(int code);
    int FailureOf(SealedReader::Status status) const;

    bool Named(const Record& record) override;
    bool Put(const uint8_t* data, size_t size) override;

    EngineState& engine_;
    JobFiles files_;
    SealedReader reader_;
    int status_ = KTF_JOB_REFUSED; // nothing to continue before the first start
    bool running_ = false;
    char sourcePath_[kMaxFilePathBytes + 1] = {};
    // Where the restored name goes: the source's path, or one in the output folder; or the output's own path.
    char namedPath_[kMaxFilePathBytes + 1] = {};
    bool ownName_ = false;
    size_t ownFolderLength_ = 0;
    int outputFailure_ = 0; // why the output could not be made, when the sink refused
    int64_t bytesRead_ = 0; // of the sealed part
    int64_t bytesWritten_ = 0;
    uint64_t sealedBytes_ = 0; // the sealed part's size as found at the start
    uint64_t unread_ = 0;      // of the sealed part, where it ends before the end of the file
    uint8_t block_[kSealedChunkBytes];
};

} // namespace ktf::sealed
