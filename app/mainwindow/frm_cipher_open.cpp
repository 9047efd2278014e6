// Paths given to frmCipher from outside: the command line, a later launch, and drops from a file manager.
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "mainwindow/selection.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

namespace keytwine {
namespace {

// The local files and folders a drag carries, in its order.
QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// The action a drop is taken with: a copy, or failing that a link. A move is never accepted, since the
// source would then delete what it believes it has handed over.
bool ChooseDropAction(QDropEvent* event)
{
    if (event->possibleActions().testFlag(Qt::CopyAction))
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions().testFlag(Qt::LinkAction))
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    return true;
}

} // namespace

void FrmCipher::FollowLevelOf(const QString& fileName)
{
    const QString selfExtracting = SelfExtractingLevel(fileName);
    const QString tail = selfExtracting.isEmpty() ? fileName.right(4) : selfExtracting;
    const int level = LevelIndexOf(tail);
    if (level >= 0 && tail != state_.LevelExt) {
        option1_[level]->setChecked(true);
        Option1Click(level);
    }
}

bool FrmCipher::OpenPath(const QString& path)
{
    const QFileInfo info(path);
    QString cause;
    if (!info.exists()) {
        // A name whose bytes are not UTF-8 arrives with a replacement character and cannot be reached.
        cause = LoadText(path.contains(QChar::ReplacementCharacter) ? 384 : 391);
    } else if (info.isDir()) {
        if (info.isReadable() && info.isExecutable() && OpenFolder(info.absoluteFilePath()))
            return true;
        cause = LoadText(392);
    } else if (!info.isFile()) {
        cause = LoadText(393);
    } else if (!info.isReadable()) {
        cause = LoadText(392);
    } else {
        FollowLevelOf(info.fileName());
        if (SelectFile(info.absoluteFilePath()))
            return true;
        // The filter of the chosen level hides a plain file: show every file, as the user would.
        if (optExt_[0]->isChecked()) {
            optExt_[1]->setChecked(true);
            OptExtClick(1);
            if (SelectFile(info.absoluteFilePath()))
                return true;
        }
        cause = LoadText(394);
    }
    ShowMessage(LoadText(390).arg(QDir::toNativeSeparators(path), cause), LoadText(129), this);
    return false;
}

void FrmCipher::ShowStatusNote(const QString& text)
{
    label12_->setText(text);
    statusNoteShown_ = true;
}

void FrmCipher::dragEnterEvent(QDragEnterEvent* event)
{
    if (jobControlsEnabled_ && !LocalPaths(event->mimeData()).isEmpty() && ChooseDropAction(event))
        event->accept();
    else
        event->ignore();
}

void FrmCipher::dragMoveEvent(QDragMoveEvent* event)
{
    if (jobControlsEnabled_ && ChooseDropAction(event))
        event->accept();
    else
        event->ignore();
}

void FrmCipher::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    if (!jobControlsEnabled_ || paths.isEmpty() || !ChooseDropAction(event)) {
        event->ignore();
        return;
    }
    event->accept();
    // Opened after the drop has been answered: a message about the path must not keep the source waiting.
    QTimer::singleShot(0, this, [this, first = paths.first(), count = paths.size()] {
        if (!jobControlsEnabled_)
            return;
        if (OpenPath(first) && count > 1)
            ShowStatusNote(LoadText(395).arg(count));
    });
}

} // namespace keytwine
