// File1: the files of one folder that match the filter pattern ("*.*" lists every file). Click() is
// raised when an entry becomes the selection, by the user or by SelectName, and on every click on an
// entry, also on the one already selected.
#pragma once

#include <QListWidget>

namespace keytwine {

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent);

    QString Path() const { return path_; }
    void SetPath(const QString& path);
    QString Pattern() const { return pattern_; }
    // Sets the filter and re-reads the list.
    void SetPattern(const QString& pattern);
    // Re-reads the list; the selection is cleared.
    void Refresh();
    // Name of the selected entry; empty when none is selected.
    QString FileName() const;
    // Selects the entry named exactly name (raising Click()); false if there is none.
    bool SelectName(const QString& name);

    // True when name matches pattern the way the list filters (case-sensitive on POSIX).
    static bool Matches(const QString& pattern, const QString& name);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace keytwine
