// Opening a file the user picked in the file list, for its size and preview. An ordinary open waits for
// good on a named pipe (or a link to one) that a received archive can put into the shown folder, so the
// file is opened without waiting and kept only when it is a regular file.
#pragma once

class QFile;
class QString;

namespace keytwine {

enum class OpenedFile {
    Regular,    // open in file for reading
    NotRegular, // a pipe, a device, a folder...: not opened
    Failed,     // a regular file, or nothing, that could not be opened
};

// Opens path for reading into file, following a link to a regular file, without ever blocking.
OpenedFile OpenRegularFile(const QString& path, QFile& file);

} // namespace keytwine
