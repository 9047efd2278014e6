// The files of one encryption or decryption job: its source, read through a block passage into a staged
// output. Nothing of a job that is abandoned stays on disk; only Complete puts the output in place.
#pragma once

#include "cipher_params.h"
#include "files/block_passage.h"
#include "files/file_ops.h"
#include "files/staged_output.h"

#include <cstddef>

namespace ktf {

class JobFiles {
public:
    explicit JobFiles(FileOps& files) : files_(files), output_(files), passage_(files, output_) {}
    ~JobFiles() { Abandon(); }
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;

    // Opens the source (a path of at most kMaxPathBytes) and starts the output of outputPath, staged in
    // the folder formed by its first outputFolderLength bytes; an executable output is a program. Returns
    // 0 when both are ready, else the job result saying which failed (KTF_JOB_SOURCE_UNREADABLE,
    // KTF_JOB_OUTPUT_UNWRITABLE, also when a folder or another item that is not a file holds the output's
    // name, which could never be replaced).
    int Open(const char* sourcePath, const char* outputPath, size_t outputFolderLength, bool executable);
    // Open in two steps, for a job that reads its source before it knows its output: the source (0 or
    // KTF_JOB_SOURCE_UNREADABLE), then the output (0 or KTF_JOB_OUTPUT_UNWRITABLE).
    int OpenSource(const char* sourcePath);
    int CreateOutput(const char* outputPath, size_t outputFolderLength, bool executable);
    // The open source, for a job that reads it itself.
    FileHandle SourceFile() const { return sourceFile_; }
    // The output gets these times in place of the source's when it is put in place.
    void SetOutputTimes(const FileInfo& times) { outputTimes_ = times, ownTimes_ = true; }
    // Size and times of the source, as read when it was opened.
    const FileInfo& Source() const { return source_; }

    FileOps& Ops() { return files_; }
    StagedOutput& Output() { return output_; }
    BlockPassage& Passage() { return passage_; }
    // The passage carries the source from now on.
    void CarrySource() { passage_.Attach(sourceFile_); }

    // Ends a job whose source has been read: closes the source, writes what is left, puts the output in
    // place with the source's times and permission bits (execute added where read is allowed for a
    // program) and, when erasing, deletes the source only after that. Returns KTF_JOB_DONE;
    // KTF_JOB_SOURCE_KEPT when the output is in place but the source could not be deleted or is a
    // symbolic link (never deleted: the file it points to would stay); KTF_JOB_OUTPUT_UNWRITABLE when the
    // output could not be completed, the source then staying where it is.
    int Complete(bool eraseSource);
    // Closes the source and removes the output, if any.
    void Abandon();

private:
    FileOps& files_;
    char sourcePath_[kMaxPathBytes + 1] = {};
    FileInfo source_;
    FileHandle sourceFile_ = kNoFile;
    FileInfo outputTimes_;
    bool ownTimes_ = false;
    bool executable_ = false;
    StagedOutput output_;
    BlockPassage passage_; // holds a whole block: jobs live in static storage or on the heap
};

} // namespace ktf
