// The application's icon for its windows, which task bars and window switchers show.
#pragma once

#include <QIcon>
#include <QString>

namespace keytwine {

// The icon as the package installs it beside the program folder (<prefix>/share/icons/hicolor, the
// program being in <prefix>/lib/keytwine), or else as the build renders it (<build>/packaging/desktop/icons,
// the program being in <build>/bin); the desktop's icon theme when neither is there. Null when none is
// found.
QIcon ApplicationIcon(const QString& programFolder);

} // namespace keytwine
