// The freedesktop trash of the user's home: the file is renamed into $XDG_DATA_HOME/Trash/files, beside an
// information file in Trash/info that names where it came from and when. A rename never copies, so a file
// on another file system than the trash stays where it is. The information file is made first, exclusively,
// which reserves the name in the trash.
#include "platform/trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keytwine {
namespace {

QString ErrnoText(int cause)
{
    return QString::fromLocal8Bit(std::strerror(cause));
}

QString TrashFolder()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG base directory rules ignore a relative value.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome) + QStringLiteral("/Trash");
}

// Creates folder if missing, owner-only; true when it is a folder of this user.
bool OwnFolder(const QByteArray& folder)
{
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    if (stat(folder.constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
        errno = S_ISDIR(status.st_mode) ? EACCES : ENOTDIR;
        return false;
    }
    return true;
}

bool WriteAll(int fd, const QByteArray& content)
{
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

TrashOutcome Failure(QString* cause, int error)
{
    if (cause != nullptr)
        *cause = ErrnoText(error);
    return TrashOutcome::Failed;
}

} // namespace

TrashOutcome MoveToTrash(const QString& path, QString* cause)
{
    const QByteArray source = QFile::encodeName(path);
    const QByteArray trash = QFile::encodeName(TrashFolder());
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    // The data folder as any program makes it; what stands in its way shows when the trash is made in it.
    QDir().mkpath(QFileInfo(TrashFolder()).path());
    if (!OwnFolder(trash) || !OwnFolder(files) || !OwnFolder(info))
        return Failure(cause, errno);
    struct stat sourceStatus {};
    struct stat filesStatus {};
    if (lstat(source.constData(), &sourceStatus) != 0 || stat(files.constData(), &filesStatus) != 0)
        return Failure(cause, errno);
    if (sourceStatus.st_dev != filesStatus.st_dev)
        return TrashOutcome::OtherFileSystem;

    // Path holds the original path's bytes, percent-encoded but for its slashes.
    const QByteArray record = "[Trash Info]\nPath=" + source.toPercentEncoding("/") + "\nDeletionDate=" +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
                              '\n';
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QByteArray trashed = attempt == 1 ? name : name + '.' + QByteArray::number(attempt);
        const QByteArray infoFile = info + '/' + trashed + ".trashinfo";
        const int fd = open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return Failure(cause, errno);
        const QByteArray target = files + '/' + trashed;
        bool written = WriteAll(fd, record);
        int error = errno;
        if (close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        struct stat existing {};
        if (written && lstat(target.constData(), &existing) == 0) {
            // A file without its information: the name is taken all the same.
            unlink(infoFile.constData());
            continue;
        }
        if (written && rename(source.constData(), target.constData()) == 0)
            return TrashOutcome::Moved;
        if (written)
            error = errno;
        unlink(infoFile.constData());
        if (error == EXDEV)
            return TrashOutcome::OtherFileSystem;
        return Failure(cause, error);
    }
    return Failure(cause, EEXIST);
}

} // namespace keytwine
