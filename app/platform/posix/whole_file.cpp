// Whole-file writes on POSIX: the content goes into a new owner-only file beside the old one, which is then
// renamed over the old name. A rename replaces a symbolic link of that name instead of following it, and
// the new file is created exclusively, so no planted link or file is ever written through. Everything
// happens relative to the folder opened once, after checking that only the user can change it.
#include "platform/file_writing.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// A fresh name for the new file: hidden, beside the target, unguessable.
QByteArray TemporaryName(const QByteArray& name)
{
    return '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".new";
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

class FolderHandle {
public:
    explicit FolderHandle(const QString& folder)
        : fd_(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderHandle()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& content, QString* error)
{
    const QFileInfo info(path);
    const FolderHandle folder(info.path());
    if (folder.Fd() < 0)
        return FileFailure(error, path, ErrnoText(errno));
    struct stat status {};
    if (fstat(folder.Fd(), &status) != 0)
        return FileFailure(error, path, ErrnoText(errno));
    if (status.st_uid != geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return FileFailure(error, path, QStringLiteral("its folder may be changed by other users"));

    const QByteArray name = QFile::encodeName(info.fileName());
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = TemporaryName(name);
        fd = openat(folder.Fd(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return FileFailure(error, path, ErrnoText(errno));
    bool written = WriteAll(fd, content) && fsync(fd) == 0;
    int cause = errno;
    if (close(fd) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (written && renameat(folder.Fd(), temporary.constData(), folder.Fd(), name.constData()) != 0) {
        written = false;
        cause = errno;
    }
    if (!written) {
        unlinkat(folder.Fd(), temporary.constData(), 0);
        return FileFailure(error, path, ErrnoText(cause));
    }
    return true;
}

} // namespace keytwine
