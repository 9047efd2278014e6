// Drive1: the mounted volumes (drive letters on Windows, mount points on POSIX). Change() is raised when
// the user or the program chooses another drive.
#pragma once

#include <QComboBox>

namespace keytwine {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent);

    // Re-reads the mounted volumes, keeping the current drive when it is still there.
    void Refresh();
    // The chosen drive's root path.
    QString Drive() const;
    // Chooses the drive holding path (the mount point with the longest matching prefix). Returns false
    // when no listed drive holds it.
    bool SetDrive(const QString& path);

    // The mount point holding path among roots; empty if none.
    static QString RootHolding(const QStringList& roots, const QString& path);

signals:
    void Change();
};

} // namespace keytwine
