#include "plugin_paths.h"

#include "name_choice.h"
#include "own_path.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace ktf::unseal {

QStringList RestrictPluginPaths()
{
    char own[kWorkPathBytes];
    QString folder;
    if (OwnProgramPath(own, sizeof own))
        folder = QFileInfo(QFile::decodeName(QByteArray(own))).canonicalPath();

    // Qt adds the program's folder to the paths set here once the application object exists, unless that
    // folder was on the list before it was set and has been taken off. So the folder is put on the list
    // through QT_PLUGIN_PATH for a moment, and taken off again.
    const bool hadUserPaths = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userPaths = qgetenv("QT_PLUGIN_PATH");
    if (!folder.isEmpty())
        qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder) + ':' + userPaths);
    QStringList paths = QCoreApplication::libraryPaths();
    if (hadUserPaths)
        qputenv("QT_PLUGIN_PATH", userPaths);
    else
        qunsetenv("QT_PLUGIN_PATH");
    if (!folder.isEmpty())
        paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
    return paths;
}

} // namespace ktf::unseal
