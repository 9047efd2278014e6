// The application's name and version as its window title, message captions and version label show them.
#pragma once

#include "ktf_config.h"

#include <QString>

namespace keytwine {

// The project's version, "major.minor".
inline QString ProductVersion()
{
    return QStringLiteral(KTF_VERSION);
}

// "Ver" and the version: the version label.
inline QString ProductVersionLabel()
{
    return QStringLiteral("Ver" KTF_VERSION);
}

// "Keytwine Ver" and the version: the window title and the caption of the commands' messages.
inline QString ProductCaption()
{
    return QStringLiteral("Keytwine Ver" KTF_VERSION);
}

} // namespace keytwine
