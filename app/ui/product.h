// The application's name and version as its window title, message captions and version label show them.
#pragma once

#include "ktf_config.h"

#include <QString>

namespace keytwine {

// "1.30": the project's version.
inline QString ProductVersion()
{
    return QStringLiteral(KTF_VERSION);
}

// "Ver1.30", the version label.
inline QString ProductVersionLabel()
{
    return QStringLiteral("Ver" KTF_VERSION);
}

// "Keytwine Ver1.30": the window title and the caption of the commands' messages.
inline QString ProductCaption()
{
    return QStringLiteral("Keytwine Ver" KTF_VERSION);
}

} // namespace keytwine
