#include "levels/level_table.h"

namespace keytwine {

QString LevelExtensionAt(int index)
{
    return QString::fromLatin1(ktf::LevelExtension(kAppLevels[index].code));
}

int LevelIndexOf(const QString& extension)
{
    for (int n = 0; n < kLevelCount; ++n) {
        if (extension == LevelExtensionAt(n))
            return n;
    }
    return -1;
}

} // namespace keytwine
