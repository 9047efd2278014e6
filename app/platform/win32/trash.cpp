// The recycle bin: Qt moves the file there through the shell's file operation.
#include "platform/trash.h"

#include <QFile>

namespace keytwine {

TrashOutcome MoveToTrash(const QString& path, QString* cause)
{
    QFile file(path);
    if (file.moveToTrash())
        return TrashOutcome::Moved;
    if (cause != nullptr)
        *cause = file.errorString();
    return TrashOutcome::Failed;
}

} // namespace keytwine
