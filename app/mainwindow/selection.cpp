/*
 * Helpers behind the selection display: classifying a name against the current level extension,
 * reading the level out of a self-extracting name, and predicting output names by passing each
 * character through a freshly initialised AppNameScrambler. Double-byte characters pass
 * unscrambled when japanese is set. Classification and prediction look only at names, never at
 * file contents.
 */
#include "mainwindow/selection.h"

#include "levels/level_table.h"
#include "scramble/app_scramblers.h"
#include "texts/texts.h"

namespace keytwine {

namespace {

const QString kProgramExtension = QStringLiteral(".exe");

} // namespace

FileKind ClassifyFile(const QString& fileName, const QString& levelExt)
{
    if (fileName.right(4) == levelExt)
        return FileKind::Encrypted;
    if (!levelExt.isEmpty() && SelfExtractingLevel(fileName) == levelExt)
        return FileKind::SelfExtracting;
    return FileKind::Plain;
}

QString SelfExtractingLevel(const QString& fileName)
{
    // The length must exceed 4 so that a character precedes the level: "A.KT3.exe" gives 5 and
    // mid(1, 4) ".KT3", while ".KT3.exe" gives 4 and an empty result.
    const qsizetype length = fileName.size() - kProgramExtension.size();
    if (length <= 4 || !fileName.endsWith(kProgramExtension, Qt::CaseInsensitive))
        return {};
    const QString level = fileName.mid(length - 4, 4);
    return LevelIndexOf(level) >= 0 ? level : QString();
}

bool IsDoubleByteCharacter(QChar c)
{
    // Double-byte in Shift_JIS: everything beyond Latin-1 except the half-width katakana block.
    const char16_t code = c.unicode();
    return code > 0xFF && !(code >= 0xFF61 && code <= 0xFF9F);
}

namespace {

template <typename Step> QString WalkName(const QString& name, bool japanese, Step step)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (japanese && IsDoubleByteCharacter(c)) ? c : step(c);
    return out;
}

} // namespace

QString PredictEncryptedName(const QString& fileName, const QString& levelExt, bool selfExtracting, bool japanese)
{
    AppNameScrambler scrambler;
    // A new, initialised scrambler starts each name at step 0, so a prediction does not depend on
    // earlier ones.
    scrambler.Xfar2ini();
    QString name = WalkName(fileName, japanese, [&](QChar c) { return scrambler.Xfar2(c); }) + levelExt;
    if (selfExtracting)
        name += QStringLiteral(".exe");
    return name;
}

QString PredictRestoredName(const QString& fileName, bool japanese)
{
    AppNameScrambler scrambler;
    scrambler.Xfar2ini();
    // The last four characters, the level extension, are dropped before restoring.
    return WalkName(fileName.left(fileName.size() - 4), japanese, [&](QChar c) { return scrambler.RXfar2(c); });
}

QString PredictSealedName(bool selfExtracting)
{
    return LoadText(405) + QStringLiteral(KTF_SEALED_EXTENSION) + (selfExtracting ? kProgramExtension : QString());
}

} // namespace keytwine
