// The files of one encryption or decryption job: its source, read through a block passage into a staged
// output. Nothing of a job that is abandoned stays on disk; only Complete puts the output in place.
#pragma once

#include "cipher_params.h"
#include "files/block_passage.h"
#include "files/file_ops.h"
#include "files/source_erasure.h"
#include "files/staged_output.h"

#include <cstddef>

namespace ktf {

// What a job may take and how it ends, beyond the keys and options of the engine state. The defaults are
// those of the exported interface; a program that runs the jobs itself may lift the path limits to the
// file layer's and keep an existing output.
struct JobRules {
    size_t maxPathBytes = kMaxPathBytes;               // a source's and a plain output's path
    size_t maxExtractPathBytes = kMaxExtractPathBytes; // a self-extracting output's path
    bool replaceOutput = true;       // a file of the output's name is replaced; otherwise kept, failing the job
    bool replaceNamedOutput = false; // a file of the name a sealed file carries is replaced likewise
    // Payload bytes a step of the levels 1-3 jobs carries; 0 for the exported interface's sizes (which
    // set how often a caller sees progress). A caller that needs no finer progress takes whole blocks.
    int sliceBytes = 0;
};

class JobFiles {
public:
    JobFiles(FileOps& files, JobRules rules) : files_(files), rules_(rules), output_(files), passage_(files, output_) {}
    ~JobFiles() { Abandon(); }
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;

    // Opens the source (a path of at most rules.maxPathBytes) and starts the output of outputPath, staged in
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
    // The output gets these permission bits in place of the source's (FileInfo::permissions).
    void SetOutputPermissions(int32_t permissions) { outputPermissions_ = permissions, ownPermissions_ = true; }
    // Size, times and identity of the source, as read when it was opened.
    const FileInfo& Source() const { return source_; }
    const JobRules& Rules() const { return rules_; }

    FileOps& Ops() { return files_; }
    StagedOutput& Output() { return output_; }
    BlockPassage& Passage() { return passage_; }
    // The passage carries the source from now on.
    void CarrySource() { passage_.Attach(sourceFile_); }

    // Ends a job whose source has been read: writes what is left, closes the source, puts the output in
    // place with the source's times and permission bits (execute added where read is allowed for a
    // program) and, when erasing, deletes the source only after that, and only if its path still names
    // the file that was read (EraseReadFile). Returns KTF_JOB_DONE; KTF_JOB_SOURCE_KEPT when the output
    // is in place but the source was not deleted (Erasure() says why); KTF_JOB_OUTPUT_UNWRITABLE when the
    // output could not be completed (OutputNameTaken() tells a file of its name kept by the rules apart),
    // the source then staying where it is.
    int Complete(bool eraseSource);
    // Closes the source and removes the output, if any.
    void Abandon();

    // How the last Complete dealt with the source, and whether its output found its name taken.
    Erasure SourceErasure() const { return erasure_; }
    bool OutputNameTaken() const { return nameTaken_; }

private:
    FileOps& files_;
    JobRules rules_;
    char sourcePath_[kMaxFilePathBytes + 1] = {};
    FileInfo source_;
    FileHandle sourceFile_ = kNoFile;
    FileInfo outputTimes_;
    bool ownTimes_ = false;
    int32_t outputPermissions_ = kNoPermissions;
    bool ownPermissions_ = false;
    bool executable_ = false;
    Erasure erasure_ = Erasure::Erased;
    bool nameTaken_ = false;
    StagedOutput output_;
    BlockPassage passage_;
};

} // namespace ktf
