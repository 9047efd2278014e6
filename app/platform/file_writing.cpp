#include "platform/file_writing.h"

#include <QSaveFile>

namespace keytwine {

bool FileFailure(QString* error, const QString& path, const QString& cause)
{
    if (error != nullptr)
        *error = QStringLiteral("%1: %2").arg(path, cause);
    return false;
}

bool WriteWholeFile(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileFailure(error, path, file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size() || !file.commit())
        return FileFailure(error, path, file.errorString());
    return true;
}

} // namespace keytwine
