/*
 * Keeps the file browser's last drive and folder in a small text file in the data folder.
 * ReadFolderMemory parses the tagged lines into optional fields. WriteFolderMemory rewrites the
 * whole file through WriteWholeFile.
 */
#include "settings/folder_memory.h"

#include "platform/file_writing.h"
#include "platform/program_folder.h"

#include <QFile>

namespace keytwine {

QString FolderMemoryPath()
{
    return DataFilePath(QStringLiteral("KTF.CFG"));
}

FolderMemory ReadFolderMemory(const QString& path)
{
    FolderMemory memory;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    const QString driveTag = QStringLiteral("Drive1:");
    const QString folderTag = QStringLiteral("Dir1:");
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        // Stripping both CR and LF accepts CR LF as well as bare LF line endings.
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        // A bare "Drive1:" line sets nothing. If a tag repeats, the later line overwrites the
        // earlier one.
        if (line.size() > driveTag.size() && line.startsWith(driveTag))
            memory.drive = line.mid(driveTag.size());
        else if (line.size() > folderTag.size() && line.startsWith(folderTag))
            memory.folder = line.mid(folderTag.size());
    }
    return memory;
}

bool WriteFolderMemory(const QString& path, const QString& drive, const QString& folder, QString* error)
{
    const QByteArray content =
        (QStringLiteral("Drive1:") + drive + QStringLiteral("\r\nDir1:") + folder + QStringLiteral("\r\n")).toUtf8();
    return WriteWholeFile(path, content, error);
}

} // namespace keytwine
