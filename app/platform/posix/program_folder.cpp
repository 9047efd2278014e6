/*
 * Finds the program and per-user data folders on POSIX and joins paths with '/'. EnsureDataFolder
 * needs DataFolder's answer, and DataFilePath builds on it.
 */
#include "platform/program_folder.h"

#include "platform/file_writing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace keytwine {

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString DataFolder()
{
    // Unset XDG_CONFIG_HOME with home /home/u gives /home/u/.config/keytwine.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG base directory rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/keytwine");
}

bool EnsureDataFolder(QString* error)
{
    const QString folder = DataFolder();
    // A folder that is already there is kept as it is, whatever its permissions.
    if (QDir(folder).exists())
        return true;
    const QString parent = QFileInfo(folder).path();
    // Parents get the default permissions; only the last folder is made owner-only.
    if (!QDir().mkpath(parent)) {
        return FileFailure(error, parent, QStringLiteral("cannot be created"));
    }
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        // EEXIST here means something that is not a folder has the name, so the message reads "Not
        // a directory".
        const int cause = errno == EEXIST ? ENOTDIR : errno;
        return FileFailure(error, folder, QString::fromLocal8Bit(std::strerror(cause)));
    }
    return true;
}

QString DataFilePath(const QString& name)
{
    return DataFolder() + QLatin1Char('/') + name;
}

QString JoinFolderAndName(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // A folder of "/" gives "/name" rather than "//name".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace keytwine
