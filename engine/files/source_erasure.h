// Erasing a job's source once its output is in place: only the very file that was read, never a symbolic
// link, and never a file that took the source's name while the job ran.
#pragma once

#include "file_ops.h"

namespace ktf {

enum class Erasure {
    Erased,
    KeptLink,    // the path is a symbolic link: erasing it would leave the file it leads to
    KeptChanged, // the path no longer names the file that was read (replaced, moved or gone)
    KeptFailed,  // the system refused to delete it; its error code is the thread's last one
};

// Deletes path if it still names the file read, whose identity was taken when it was opened.
Erasure EraseReadFile(FileOps& files, const char* path, const FileIdentity& read);

} // namespace ktf
