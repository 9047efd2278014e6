// One application per user's settings: the hand-over message, a later launch handing its path to the
// running instance, a socket left behind by an instance that died, and senders that break the rules.
#include "lifecycle/hand_over.h"
#include "lifecycle/single_instance.h"
#include "platform/instance_name.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace keytwine;

namespace {

// Builds a hand-over message by hand: the magic, a four-byte length, then the body. The length is
// given apart from the body so rows can declare a size the body does not match.
QByteArray Message(const QByteArray& magic, qsizetype size, const QByteArray& body)
{
    const auto length = static_cast<quint32>(size);
    // High byte first, so 4097 (0x1001) becomes the bytes 0, 0, 16, 1.
    const char bytes[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
    return magic + QByteArray(bytes, 4) + body;
}

// A later launch, in a thread of its own so that this thread's event loop can answer it.
std::future<SingleInstance::Claim> LaunchLater(const QString& name, const QString& path)
{
    // std::launch::async forces a new thread, and the later SingleInstance is built, claims and is
    // destroyed entirely in it; the future carries back its Claim.
    return std::async(std::launch::async, [name, path] { return SingleInstance(name).ClaimOrHandOver(path); });
}

SingleInstance::Claim Wait(std::future<SingleInstance::Claim>& launch)
{
    // Polls every 10 ms and runs this thread's events in between, because a bare get() would block
    // the loop the first instance answers on.
    while (launch.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return launch.get();
}

} // namespace

// Each test function gets a fresh temporary folder and a socket name inside it.
class SingleInstanceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder_;
    QString name_;

private slots:
    void init()
    {
        // QtTest calls init before each test function, so every test starts with an empty folder;
        // cleanup removes the folder and any socket file left in it.
        folder_ = std::make_unique<QTemporaryDir>();
        name_ = folder_->filePath(QStringLiteral("instance"));
    }
    void cleanup() { folder_.reset(); }

    // Each row gives the received bytes, the expected HandOverState as an int, and the path read
    // back, which stays empty unless the state is Complete.
    void handOverMessages_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("path");
        // Byte length for the rows that need it; the non-ASCII characters make the UTF-8 byte
        // count differ from the character count.
        const QByteArray path = QStringLiteral("/home/ann/2026 報告.KT2").toUtf8();
        const int incomplete = int(HandOverState::Incomplete);
        const int invalid = int(HandOverState::Invalid);
        const int complete = int(HandOverState::Complete);
        QTest::newRow("whole") << HandOverMessage(QStringLiteral("/home/ann/2026 報告.KT2")) << complete
                               << "/home/ann/2026 報告.KT2";
        // The 14 bytes "/tmp/../etc/x/" come back as "/etc/x": ".." is resolved and the trailing
        // slash dropped.
        QTest::newRow("cleaned") << Message("KTW1", 14, "/tmp/../etc/x/") << complete << "/etc/x";
        QTest::newRow("empty: only raise") << Message("KTW1", 0, "") << complete << "";
        // Two bytes that match the start of the magic so far are Incomplete, not Invalid.
        QTest::newRow("start only") << QByteArray("KT") << incomplete << "";
        QTest::newRow("part of the path") << Message("KTW1", path.size(), path.left(5)) << incomplete << "";
        QTest::newRow("wrong start") << Message("HTTP", path.size(), path) << invalid << "";
        // A declared length of 4097 is refused from the header alone, without waiting for a body.
        QTest::newRow("too long") << Message("KTW1", 4097, "") << invalid << "";
        // The header declares 4 bytes but 5 follow; the surplus "X" makes the message Invalid.
        QTest::newRow("bytes after the path") << Message("KTW1", 4, "/tmpX") << invalid << "";
        QTest::newRow("relative") << Message("KTW1", 9, "notes.KT2") << invalid << "";
        QTest::newRow("a Qt resource") << Message("KTW1", 14, ":/../notes.KT2") << invalid << "";
        QTest::newRow("NUL inside") << Message("KTW1", 6, QByteArray("/a\0b.x", 6)) << invalid << "";
        QTest::newRow("not UTF-8") << Message("KTW1", 5,
                                              "/a\xff\xfe"
                                              "b")
                                   << invalid << "";
    }
    void handOverMessages()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, state);
        QFETCH(QString, path);
        QString read;
        QCOMPARE(int(ReadHandOver(received, read)), state);
        QCOMPARE(read, path);
    }

    void laterLaunchesHandTheirPathToTheFirst()
    {
        SingleInstance first(name_);
        QCOMPARE(first.ClaimOrHandOver(QStringLiteral("/first.KT3")), SingleInstance::Claim::First);
        QSignalSpy received(&first, &SingleInstance::PathReceived);
        // One launch passes a path with a space and one passes an empty path. takeFirst empties
        // the spy, so each pass expects a count of exactly one again.
        for (const QString& path : {QStringLiteral("/home/ann/a b.KT2"), QString()}) {
            auto launch = LaunchLater(name_, path);
            QCOMPARE(Wait(launch), SingleInstance::Claim::HandedOver);
            // QTRY_COMPARE keeps running events until its timeout, because the signal can arrive
            // after the later launch has already returned.
            QTRY_COMPARE(received.size(), 1);
            QCOMPARE(received.takeFirst().at(0).toString(), path);
        }
    }

    // An instance killed without closing its socket leaves the file behind; the next launch takes over.
    void aSocketLeftBehindIsTakenOver()
    {
        // Binding creates the socket file, and closing without unlink leaves it on disk with
        // nobody listening.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray file = QFile::encodeName(name_);
        // No terminator is copied; the zero-initialised address{} supplies the closing NUL.
        std::memcpy(address.sun_path, file.constData(), static_cast<size_t>(file.size()));
        QCOMPARE(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
        QVERIFY(QFile::exists(name_));

        SingleInstance first(name_);
        // Claiming First over the stale file is not enough; the later launch below proves the
        // instance is really listening there.
        QCOMPARE(first.ClaimOrHandOver(QString()), SingleInstance::Claim::First);
        QSignalSpy received(&first, &SingleInstance::PathReceived);
        auto launch = LaunchLater(name_, QStringLiteral("/x.KT3"));
        QCOMPARE(Wait(launch), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(received.size(), 1);
    }

    // A sender that breaks the rules is cut off without anything opened, and the instance goes on serving.
    void brokenSendersAreCutOff()
    {
        SingleInstance first(name_);
        QCOMPARE(first.ClaimOrHandOver(QString()), SingleInstance::Claim::First);
        QSignalSpy received(&first, &SingleInstance::PathReceived);
        // One row has a relative path (Invalid); the other is 9000 bytes of 'A', which fail the
        // magic.
        for (const QByteArray& bytes : {Message("KTW1", 9, "notes.KT2"), QByteArray(9000, 'A')}) {
            QLocalSocket sender;
            sender.connectToServer(name_);
            QVERIFY(sender.waitForConnected(2000));
            sender.write(bytes);
            sender.flush();
            QTRY_COMPARE(sender.state(), QLocalSocket::UnconnectedState);
            // The sender must get no reply bytes before it is cut off.
            QCOMPARE(sender.bytesAvailable(), 0);
        }
        auto launch = LaunchLater(name_, QStringLiteral("/y.KT2"));
        QCOMPARE(Wait(launch), SingleInstance::Claim::HandedOver);
        QTRY_COMPARE(received.size(), 1);
        // The spy holds only this path, which shows the two broken senders emitted nothing.
        QCOMPARE(received.first().at(0).toString(), QStringLiteral("/y.KT2"));
    }

    void noNameRunsAlone()
    {
        QCOMPARE(SingleInstance(QString()).ClaimOrHandOver(QString()), SingleInstance::Claim::Alone);
    }

    // Without a runtime folder the instance listens in a folder of the user's own in the temporary folder.
    // One there that others may enter is not used, and the caller learns which folder it was, to say so.
    void aFolderOthersMayEnterIsReported()
    {
        // The environment is process-wide, so both values are saved here and restored before any
        // check can end the test early.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray temporary = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(folder_->path()));
        // The per-user folder the code looks for under TMPDIR: "keytwine-" followed by the user
        // id.
        const QString own = folder_->filePath(QStringLiteral("keytwine-") + QString::number(getuid()));
        QVERIFY(QDir().mkdir(own));
        // Mode 0755 lets others read and enter the folder, so no socket name is returned and the
        // folder is reported through unusable.
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther));
        QString unusable;
        const QString open = InstanceSocketName(&unusable);
        // At mode 0700 the same folder is accepted and the out-parameter stays empty.
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QString none;
        const QString own700 = InstanceSocketName(&none);
        for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"TMPDIR", temporary}}) {
            // qgetenv returns a null array for an unset variable, so an unset value is unset again
            // rather than set to an empty string.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }

        QVERIFY2(open.isEmpty(), qPrintable(open));
        QCOMPARE(unusable, own);
        QVERIFY2(own700.startsWith(own + QLatin1Char('/')), qPrintable(own700));
        QVERIFY(none.isEmpty());
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
