// Where the decryptor's Qt looks for plugins: the system's plugin folder and the folders the user names in
// QT_PLUGIN_PATH, never the folder that holds the self-extracting file, which whoever sent it may have filled.
#pragma once

#include <QStringList>

namespace ktf::unseal {

// Takes the program's own folder off Qt's plugin and library paths. Call before the application object
// exists: it loads the platform plugin and its theme while it is made. Returns the paths now in force.
QStringList RestrictPluginPaths();

} // namespace ktf::unseal
