// Whole-file writes on Windows: a new file beside the old one, renamed over it when complete. The save file
// would write to the target of a symbolic link or junction, so a path that is one is refused.
#include "platform/file_writing.h"

#include <QFileInfo>
#include <QSaveFile>

namespace keytwine {

bool WriteWholeFile(const QString& path, const QByteArray& content, QString* error)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction())
        return FileFailure(error, path, QStringLiteral("is a link; it is not written through"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileFailure(error, path, file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size() || !file.commit())
        return FileFailure(error, path, file.errorString());
    return true;
}

} // namespace keytwine
