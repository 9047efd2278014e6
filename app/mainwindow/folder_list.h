// Dir1: a classic folder list. It shows the current folder's ancestors from the root down, the current
// folder itself (open), then its subfolders. Activating an entry (double click or Enter) makes it the
// current folder and raises Change().
#pragma once

#include <QListWidget>

namespace keytwine {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent);

    QString Path() const { return path_; }
    // Makes path the current folder and re-reads the list; raises Change() when it differs. A path that
    // is not an existing folder is ignored (returns false).
    bool SetPath(const QString& path);
    // The folder an entry stands for.
    static QString EntryPath(const QListWidgetItem* item);

signals:
    void Change();

private:
    void Fill();

    QString path_;
};

} // namespace keytwine
