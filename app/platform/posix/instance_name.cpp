#include "platform/instance_name.h"

#include "platform/program_folder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace keytwine {
namespace {

// A real folder (not a link) of this user that no one else may enter.
bool IsPrivateFolder(const QString& folder)
{
    struct stat status {};
    if (lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

QString PrivateRuntimeFolder(QString* unusableFolder)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return runtime;
    // Without a runtime folder: a folder of our own in the shared temporary folder, made owner-only; one
    // that someone else made first, or that others can enter, is not used.
    const QString own = QDir::tempPath() + QStringLiteral("/keytwine-") + QString::number(getuid());
    mkdir(QFile::encodeName(own).constData(), 0700);
    if (IsPrivateFolder(own))
        return own;
    if (unusableFolder != nullptr)
        *unusableFolder = own;
    return {};
}

} // namespace

QString InstanceSocketName(QString* unusableFolder)
{
    const QString folder = PrivateRuntimeFolder(unusableFolder);
    if (folder.isEmpty())
        return {};
    // One instance per settings folder: two instances over the same settings would overwrite each other's.
    const QByteArray settings = QFile::encodeName(QDir::cleanPath(DataFolder()));
    const QByteArray tag = QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex().left(16);
    const QString name = folder + QStringLiteral("/keytwine-") + QString::fromLatin1(tag);
    if (QFile::encodeName(name).size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)))
        return {};
    return name;
}

} // namespace keytwine
