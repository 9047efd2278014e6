// Where the application finds its files.
#pragma once

#include "state/app_state.h"

#include <QString>

namespace keytwine {

// The installed program's folder (the executable's folder): the engine library, the manual pages and the
// self-extracting decryptor stub are read from here.
QString ProgramFolder();

// The decryptor stub that self-extracting files for receivers of that system begin with, as installed in
// the program folder: the stub for the program's own system beside it, the other in a subfolder (the
// build's KTF_STUB_FOLDER_WINDOWS and KTF_STUB_FOLDER_LINUX). Sealed files begin with the sealed receiver,
// installed in the same folders.
QString StubPath(ReceiverSystem receiver, bool sealed);

// The folder where the keyword file "PASS.DI" and the folder memory "KTF.CFG" are kept. On Windows the
// program folder; on POSIX a per-user folder, $XDG_CONFIG_HOME/keytwine (default ~/.config/keytwine),
// because an installed program's folder is shared and read-only there.
QString DataFolder();

// Creates the data folder if missing (owner-only on POSIX). Returns false with the cause in error.
bool EnsureDataFolder(QString* error);

// The full path of a file in the data folder.
QString DataFilePath(const QString& name);

// A folder path joined with a file name by the platform's separator; the name alone if the folder is
// empty. A folder that already ends in a separator (a drive root) gets no second one.
QString JoinFolderAndName(const QString& folder, const QString& name);

} // namespace keytwine
