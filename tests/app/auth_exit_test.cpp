// The start-up authentication as a process: a wrong code ends the process before the window is shown and
// stores nothing; the right code lets start-up go on.
#include "app_test_support.h"
#include "stores_fixture.h"

#include "settings/folder_memory.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace keytwine;
using namespace keytwine::test;

class AuthExitTest : public QObject {
    Q_OBJECT

private slots:
    void startWithTypedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("started");
        QTest::newRow("right code") << "8025" << true;
        QTest::newRow("wrong code") << "8026" << false;
        QTest::newRow("nothing typed") << "" << false;
        QTest::newRow("one digit more") << "80255" << false;
    }

    void startWithTypedCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, started);
        ScopedConfigHome config;
        StoreSettings({QStringLiteral("8025"), true, 0});
        const QString record = StoredSettingsRecord();

        QProcess probe;
        probe.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/app_auth_exit_probe"));
        probe.setArguments({typed});
        probe.start();
        QVERIFY(probe.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        if (started) {
            QCOMPARE(probe.exitCode(), 0);
            QVERIFY2(out.contains(QStringLiteral("started")), qPrintable(err));
            QVERIFY(!err.contains(QStringLiteral("NOT MATCH.")));
        } else {
            QVERIFY(probe.exitCode() != 0);
            QVERIFY(!out.contains(QStringLiteral("started")));
            QVERIFY2(err.contains(QStringLiteral("message: Keytwine | NOT MATCH.")), qPrintable(err));
            // Ended at once: no shutdown, so no folder memory and the same settings record.
            QVERIFY(!QFile::exists(FolderMemoryPath()));
            QCOMPARE(StoredSettingsRecord(), record);
        }
    }
};

QTEST_MAIN(AuthExitTest)
#include "auth_exit_test.moc"
