#include "lifecycle/single_instance.h"

#include "lifecycle/hand_over.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace keytwine {
namespace {

// A launch waits this long for a running instance; a connection that sends nothing usable in this time
// is dropped by the instance (in milliseconds).
constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 5000;
constexpr int kReceiveMs = 5000;

} // namespace

SingleInstance::SingleInstance(QString socketName, QObject* parent) : QObject(parent), name_(std::move(socketName)) {}

SingleInstance::Claim SingleInstance::ClaimOrHandOver(const QString& path)
{
    if (name_.isEmpty())
        return Claim::Alone;
    // Two launches at the same moment: the lock lets one listen before the other looks.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    lock.tryLock(kAnswerMs);
    bool answered = false;
    if (HandOver(path, answered))
        return answered ? Claim::HandedOver : Claim::NoAnswer;
    // Nobody listens: a socket file left by an instance that did not end cleanly is removed first.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        delete server_;
        server_ = nullptr;
        return Claim::Alone;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return Claim::First;
}

// False when no instance listens. Otherwise true, with answered telling whether it took the path.
bool SingleInstance::HandOver(const QString& path, bool& answered)
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(HandOverMessage(path));
    socket.waitForBytesWritten(kAnswerMs);
    answered = socket.waitForReadyRead(kAnswerMs) && socket.read(1) == QByteArray(1, kHandOverAccepted);
    return true;
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        QTimer::singleShot(kReceiveMs, socket, [socket] { socket->abort(); });
    }
}

void SingleInstance::Read(QLocalSocket* socket)
{
    // What has arrived so far waits in the socket until the message is whole; a sender that exceeds the
    // limit is cut off.
    const QByteArray received = socket->peek(kMaxHandOverPathBytes + 64);
    QString path;
    switch (ReadHandOver(received, path)) {
    case HandOverState::Incomplete:
        if (socket->bytesAvailable() <= kMaxHandOverPathBytes + 8)
            return;
        [[fallthrough]];
    case HandOverState::Invalid:
        socket->abort();
        return;
    case HandOverState::Complete:
        socket->readAll();
        socket->write(QByteArray(1, kHandOverAccepted));
        socket->flush();
        socket->disconnectFromServer();
        emit PathReceived(path);
        return;
    }
}

} // namespace keytwine
