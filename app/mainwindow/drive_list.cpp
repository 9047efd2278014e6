/*
 * Fills the drive combo box with the roots of the mounted, ready volumes, in case-insensitive
 * order. Refresh rebuilds the list and keeps the chosen root when it survives. SetDrive finds the
 * listed root that holds a path through RootHolding and makes it current, raising Change.
 */
#include "mainwindow/drive_list.h"

#include "platform/system_facts.h"

#include <QDir>
#include <QStorageInfo>

namespace keytwine {

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("Drive1"));
    Refresh();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit Change();
    });
}

void DriveList::Refresh()
{
    const QString current = Drive();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(QDir::toNativeSeparators(volume.rootPath()));
    }
    roots.removeDuplicates();
    roots.sort(Qt::CaseInsensitive);
    // The blocker keeps clear() and the restored index from raising Change while the list is
    // rebuilt.
    const QSignalBlocker blocker(this);
    clear();
    addItems(roots);
    const int at = findText(current);
    // If the previous drive is gone, the first root is chosen, or no item (-1) when the list is
    // empty.
    setCurrentIndex(at >= 0 ? at : (count() > 0 ? 0 : -1));
}

QString DriveList::Drive() const
{
    return currentText();
}

QString DriveList::RootHolding(const QStringList& roots, const QString& path)
{
    const Qt::CaseSensitivity nameCase = FileNameCase();
    // A trailing slash on both sides makes a root match whole folder names only. For example, path
    // /mnt/ab becomes "/mnt/ab/", which does not start with "/mnt/a/". A root that already ends in
    // '/' is not doubled.
    const QString wanted = QDir::fromNativeSeparators(path) + QLatin1Char('/');
    QString best;
    qsizetype bestLength = -1;
    for (const QString& root : roots) {
        QString prefix = QDir::fromNativeSeparators(root);
        if (!prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
        // The longest matching prefix wins, so /mnt/a/x picks /mnt/a over /.
        if (wanted.startsWith(prefix, nameCase) && prefix.size() > bestLength) {
            best = root;
            bestLength = prefix.size();
        }
    }
    return best;
}

bool DriveList::SetDrive(const QString& path)
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots.append(itemText(i));
    const QString root = RootHolding(roots, path);
    if (root.isEmpty())
        return false;
    const int at = findText(root);
    // Setting the index that is already current raises no currentIndexChanged, so Change is
    // emitted directly and the caller still reacts.
    if (at == currentIndex())
        emit Change();
    else
        setCurrentIndex(at);
    return true;
}

} // namespace keytwine
