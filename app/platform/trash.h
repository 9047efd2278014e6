// Moving a file to the desktop's trash instead of deleting it, so that the user can put it back: on POSIX
// the freedesktop trash of the user's home ($XDG_DATA_HOME/Trash), on Windows the recycle bin.
#pragma once

#include <QString>

namespace keytwine {

enum class TrashOutcome {
    Moved,
    OtherFileSystem, // the trash lies on another file system: the file stays where it is
    Failed,          // the file stays where it is; cause says why
};

// Moves the file (or link) at the absolute path into the trash. On failure cause holds the system's reason.
TrashOutcome MoveToTrash(const QString& path, QString* cause);

} // namespace keytwine
