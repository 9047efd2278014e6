/*
 * Answers questions about kAppLevels by row index, taking each extension from the engine and each
 * caption from the row or the texts.
 */
#include "levels/level_table.h"

#include "texts/texts.h"

namespace keytwine {

QString LevelExtensionAt(int index)
{
    // The sealed level's extension comes from the engine header's constant, not from
    // ktf::LevelExtension.
    if (IsSealedLevel(index))
        return QStringLiteral(KTF_SEALED_EXTENSION);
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

QString LevelCaptionAt(int index)
{
    const AppLevel& level = kAppLevels[index];
    return level.buttonCaptionText != 0 ? LoadText(level.buttonCaptionText) : QString::fromLatin1(level.buttonCaption);
}

bool IsSealedLevel(int index)
{
    return kAppLevels[index].code == KTF_LEVEL_SEALED;
}

bool IsSealedExtension(const QString& extension)
{
    const int index = LevelIndexOf(extension);
    return index >= 0 && IsSealedLevel(index);
}

} // namespace keytwine
