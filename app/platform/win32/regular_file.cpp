#include "platform/regular_file.h"

#include <QFile>

#include <io.h>
#include <windows.h>

namespace keytwine {

OpenedFile OpenRegularFile(const QString& path, QFile& file)
{
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenedFile::Failed;
    // A device name ("CON", "COM1") opens a device, not a file on a disk.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        file.close();
        return OpenedFile::NotRegular;
    }
    return OpenedFile::Regular;
}

} // namespace keytwine
