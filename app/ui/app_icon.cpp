/*
 * Builds the window icon from PNGs at fixed sizes, looking in an installed hicolor tree, then a
 * build-tree one, both relative to the program folder, then the desktop theme.
 */
#include "ui/app_icon.h"

#include <QDir>
#include <QFileInfo>

namespace keytwine {
namespace {

const QString kIconName = QStringLiteral("org.keytwine.Keytwine");
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

// The rendered sizes found in one hicolor folder.
QIcon IconFromFolder(const QString& hicolor)
{
    QIcon icon;
    for (int size : kSizes) {
        // Size 48 gives <hicolor>/48x48/apps/org.keytwine.Keytwine.png.
        const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolor).arg(size).arg(kIconName);
        if (QFileInfo(file).isFile())
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

} // namespace

QIcon ApplicationIcon(const QString& programFolder)
{
    const QDir folder(programFolder);
    for (const char* hicolor : {"../../share/icons/hicolor", "../packaging/desktop/icons/hicolor"}) {
        const QIcon icon = IconFromFolder(QDir::cleanPath(folder.filePath(QString::fromLatin1(hicolor))));
        // A folder with none of the sizes gives a null icon, so the next one is tried.
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(kIconName);
}

} // namespace keytwine
