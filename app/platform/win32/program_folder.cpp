/*
 * On Windows the data folder is the program folder, in native separators, so there is never
 * anything to create. Paths are joined with a separator string taken from the application's texts.
 */
#include "platform/program_folder.h"

#include "texts/texts.h"

#include <QCoreApplication>
#include <QDir>

namespace keytwine {

QString ProgramFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString DataFolder()
{
    return ProgramFolder();
}

bool EnsureDataFolder(QString*)
{
    return true;
}

QString DataFilePath(const QString& name)
{
    return JoinFolderAndName(DataFolder(), name);
}

QString JoinFolderAndName(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // The separator comes from LoadText rather than being written here.
    const QString separator = LoadText(131);
    if (folder.endsWith(separator))
        return folder + name;
    return folder + separator + name;
}

} // namespace keytwine
