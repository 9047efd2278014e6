#include "mainwindow/file_list.h"

#include "platform/system_facts.h"

#include <QDir>
#include <QMouseEvent>
#include <QRegularExpression>

namespace keytwine {

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("File1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit Click();
    });
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    // A click on the current entry changes nothing in the view, so no row change reports it; it is a click
    // on an entry all the same, and the window classifies the file again (the level may have changed).
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && clicked.isValid() && clicked.row() == before)
        emit Click();
}

void FileList::SetPath(const QString& path)
{
    path_ = path;
    Refresh();
}

void FileList::SetPattern(const QString& pattern)
{
    pattern_ = pattern;
    Refresh();
}

bool FileList::Matches(const QString& pattern, const QString& name)
{
    // "*.*" stands for every file, also those without a point in their name.
    if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*"))
        return true;
    const auto options = FileNameCase() == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                               : QRegularExpression::NoPatternOption;
    const QRegularExpression expression(
        QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion),
        options);
    const QRegularExpressionMatch match = expression.match(name);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == name.size();
}

void FileList::Refresh()
{
    const QSignalBlocker blocker(this);
    clear();
    if (path_.isEmpty())
        return;
    const QStringList names =
        QDir(QDir::fromNativeSeparators(path_)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (Matches(pattern_, name))
            addItem(name);
    }
    setCurrentRow(-1);
}

QString FileList::FileName() const
{
    // The current entry, not the selection: a click makes the entry current (raising Click) before the
    // view selects it, so the selection is not yet there when the Click handler asks for the name.
    const QListWidgetItem* item = currentItem();
    return item != nullptr ? item->text() : QString();
}

bool FileList::SelectName(const QString& name)
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text() == name) {
            if (row == currentRow())
                emit Click();
            else
                setCurrentRow(row);
            return true;
        }
    }
    return false;
}

} // namespace keytwine
