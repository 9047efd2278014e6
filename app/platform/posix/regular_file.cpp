#include "platform/regular_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keytwine {

OpenedFile OpenRegularFile(const QString& path, QFile& file)
{
    // A look first leaves devices unopened (opening some has effects); O_NONBLOCK keeps the open of a pipe
    // swapped in since from waiting, and what was opened is checked after.
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return OpenedFile::NotRegular;
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return OpenedFile::Failed;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return OpenedFile::NotRegular;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return OpenedFile::Failed;
    }
    return OpenedFile::Regular;
}

} // namespace keytwine
