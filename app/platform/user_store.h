// The per-user store of string values addressed by full value path ("HKCU\Software\Keytwine\c").
// Windows: the registry. POSIX: one owner-only file in the data folder that keeps the same value paths.
#pragma once

#include <QString>

namespace keytwine {

// Reads a string value; false when the value (or its key) is absent or unreadable.
bool ReadUserValue(const QString& valuePath, QString& value);

// Writes a string value, creating missing keys; false with the store and the cause in error.
bool WriteUserValue(const QString& valuePath, const QString& value, QString* error);

// Deletes a value; deleting an absent value succeeds.
bool DeleteUserValue(const QString& valuePath, QString* error);

// Where the values live, for messages ("HKCU\Software\Keytwine" or the store file's path).
QString UserStoreLocation();

} // namespace keytwine
