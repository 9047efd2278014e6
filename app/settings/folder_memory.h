// "KTF.CFG" in the data folder: the last drive and folder of the file browser, two lines
// "Drive1:<drive>" and "Dir1:<folder>", each ended by CR LF.
#pragma once

#include <QString>

#include <optional>

namespace keytwine {

struct FolderMemory {
    std::optional<QString> drive;
    std::optional<QString> folder;
};

QString FolderMemoryPath();

// Reads the file at path; missing or unreadable gives nothing. A line longer than its tag sets the value.
FolderMemory ReadFolderMemory(const QString& path);

// Creates or replaces the file at path; false with the file and the cause in error.
bool WriteFolderMemory(const QString& path, const QString& drive, const QString& folder, QString* error);

} // namespace keytwine
