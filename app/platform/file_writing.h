// How the application writes its own small files and reports what went wrong with them.
#pragma once

#include <QByteArray>
#include <QString>

namespace keytwine {

// Puts "path: cause" into error (when there is one) and returns false, so that a failed step reads
// `return FileFailure(error, path, cause);`.
bool FileFailure(QString* error, const QString& path, const QString& cause);

// Replaces the file at path by content, whole or not at all (the old file stays when anything fails),
// readable and writable by its owner only. The one writer of every per-user file: it never writes through a
// symbolic link at path (the link itself is replaced) and, on POSIX, refuses a folder that is not the
// user's own or that others may write to. False with the file and the cause in error.
bool WriteWholeFile(const QString& path, const QByteArray& content, QString* error);

} // namespace keytwine
