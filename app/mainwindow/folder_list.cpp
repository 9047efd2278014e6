/*
 * Shows a folder as a flat list: the chain of its ancestors from the root down, each one indent
 * step deeper, followed by its subfolders one step deeper still. Each item stores its native path
 * and its depth in custom data roles. The delegate reads the depth to indent the entry. Activating
 * an item hands its stored path to SetPath, which rebuilds the list through Fill and raises Change
 * only when the cleaned path differs from the current one.
 */
#include "mainwindow/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace keytwine {
namespace {

constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kDepthRole = Qt::UserRole + 2;

// Draws each entry, icon and name together, moved right by its depth in the folder tree.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        // Moving the left edge of the rect shifts the icon and the name together.
        indented.rect.setLeft(option.rect.left() + Indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The hint is widened by the same indent so that a deep entry's name still fits in the
        // width the view gives it.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(option, index), 0);
    }

private:
    // Two blanks of the list's font per level.
    static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        // Example: at depth 3, with a blank 4 pixels wide, the indent is 3 × 8 = 24 pixels.
        return index.data(kDepthRole).toInt() * option.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    }
};

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    setItemDelegate(new IndentingDelegate(this));
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { SetPath(EntryPath(item)); });
}

QString FolderList::EntryPath(const QListWidgetItem* item)
{
    return item != nullptr ? item->data(kPathRole).toString() : QString();
}

bool FolderList::SetPath(const QString& path)
{
    const QFileInfo info(path);
    // A path that is empty or not an existing folder is refused and leaves the list as it was.
    if (path.isEmpty() || !info.isDir())
        return false;
    const QString cleaned = QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    // The comparison uses the cleaned, native form, so "/a/b/" and "/a/./b" count as the same
    // folder and only cause a refill.
    const bool changed = cleaned != path_;
    path_ = cleaned;
    // The list is refilled even when the path is unchanged, so calling again with the same path
    // re-reads the subfolders.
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
        // cdUp also returns false when the parent cannot be entered, which ends the chain there.
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        // A root has no dirName, so its full native path ("/" or a drive root) is shown instead.
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QDir(folder).dirName();
        auto* item = new QListWidgetItem(open, name, this);
        item->setData(kPathRole, QDir::toNativeSeparators(folder));
        item->setData(kDepthRole, depth);
        ++depth;
    }
    // The current folder's subfolders.
    const QDir current(QDir::fromNativeSeparators(path_));
    const QStringList children = current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        auto* item = new QListWidgetItem(closed, child, this);
        item->setData(kPathRole, QDir::toNativeSeparators(current.absoluteFilePath(child)));
        item->setData(kDepthRole, depth);
    }
    // Example: for /usr/share the chain is /, /usr, /usr/share, so row 2, the current folder, is
    // selected, and its subfolders follow at depth 3.
    setCurrentRow(static_cast<int>(chain.size()) - 1);
}

} // namespace keytwine
