// One running application per user's settings: the first launch listens on a local socket; a later launch
// hands its path over to it and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace keytwine {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // socketName: InstanceSocketName(), or a test's own; empty runs alone.
    explicit SingleInstance(QString socketName, QObject* parent = nullptr);

    enum class Claim {
        First,      // this launch listens; later launches hand over to it
        HandedOver, // a running instance took path: this launch ends
        NoAnswer,   // an instance is listening but did not take path
        Alone,      // no place to listen: this launch runs on its own
    };
    // Hands path (absolute, or empty to only bring the running window forward) to a running instance, or
    // becomes the one that listens. A socket left behind by an instance that ended without closing it is
    // taken over.
    Claim ClaimOrHandOver(const QString& path);

signals:
    // A later launch handed over path (already checked: absolute and cleaned, or empty).
    void PathReceived(const QString& path);

private:
    bool HandOver(const QString& path, bool& answered);
    void Accept();
    void Read(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace keytwine
