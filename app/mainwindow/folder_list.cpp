#include "mainwindow/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace keytwine {
namespace {

constexpr int kPathRole = Qt::UserRole + 1;

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { SetPath(EntryPath(item)); });
}

QString FolderList::EntryPath(const QListWidgetItem* item)
{
    return item != nullptr ? item->data(kPathRole).toString() : QString();
}

bool FolderList::SetPath(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    const QString cleaned = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    const bool changed = cleaned != path_;
    path_ = cleaned;
    Fill();
    if (changed)
        emit Change();
    return true;
}

void FolderList::Fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // Ancestors from the root down to the current folder.
    QStringList chain;
    QDir dir(QDir::fromNativeSeparators(path_));
    while (true) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QDir(folder).dirName();
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, QDir::toNativeSeparators(folder));
        ++depth;
    }
    // The current folder's subfolders.
    const QDir current(QDir::fromNativeSeparators(path_));
    const QStringList children = current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + child, this);
        item->setData(kPathRole, QDir::toNativeSeparators(current.absoluteFilePath(child)));
    }
    setCurrentRow(static_cast<int>(chain.size()) - 1);
}

} // namespace keytwine
