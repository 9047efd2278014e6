#include "mainwindow/selection.h"

#include "scramble/app_scramblers.h"

namespace keytwine {

FileKind ClassifyFile(const QString& fileName, const QString& levelExt)
{
    return fileName.right(4) == levelExt ? FileKind::Encrypted : FileKind::Plain;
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
    return WalkName(fileName.left(fileName.size() - 4), japanese, [&](QChar c) { return scrambler.RXfar2(c); });
}

} // namespace keytwine
