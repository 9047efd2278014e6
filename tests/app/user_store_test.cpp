// The POSIX per-user store: values by full path in one owner-only file under the data folder.
#include "app_test_support.h"
#include "keyforms/key_records.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace keytwine;

class UserStoreTest : public QObject {
    Q_OBJECT
private slots:
    void storeLivesUnderTheConfigurationFolder()
    {
        test::ScopedConfigHome home;
        QCOMPARE(DataFolder(), home.DataFolder());
        QCOMPARE(SettingsValuePath(), QStringLiteral("HKCU\\Software\\Keytwine\\c"));
        QCOMPARE(TheoryRecordValuePath(), QStringLiteral("HKCU\\Software\\Keytwine\\k"));
    }

    void absentValueCannotBeRead()
    {
        test::ScopedConfigHome home;
        QString value = QStringLiteral("kept");
        QVERIFY(!ReadUserValue(SettingsValuePath(), value));
        QVERIFY(WriteUserValue(TheoryRecordValuePath(), QStringLiteral("x"), nullptr));
        QVERIFY(!ReadUserValue(SettingsValuePath(), value));
        QCOMPARE(value, QStringLiteral("kept"));
    }

    void valuesSurviveExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("scrambled record") << "Rj<\\\\ZBn=:|~ `";
        QTest::newRow("line breaks") << "one\ntwo\r\nthree\\n";
        QTest::newRow("equals signs") << "a=b==c";
        QTest::newRow("non-ASCII") << QString::fromUtf8("鍵 ÿ");
    }
    void valuesSurviveExactly()
    {
        QFETCH(QString, value);
        test::ScopedConfigHome home;
        QVERIFY(WriteUserValue(SettingsValuePath(), QStringLiteral("other"), nullptr));
        QVERIFY(WriteUserValue(TheoryRecordValuePath(), value, nullptr));
        QVERIFY(WriteUserValue(SettingsValuePath(), QStringLiteral("replaced"), nullptr));
        QString read;
        QVERIFY(ReadUserValue(TheoryRecordValuePath(), read));
        QCOMPARE(read, value);
        QVERIFY(ReadUserValue(SettingsValuePath(), read));
        QCOMPARE(read, QStringLiteral("replaced"));
    }

    void deleteRemovesOnlyThatValue()
    {
        test::ScopedConfigHome home;
        QVERIFY(WriteUserValue(SettingsValuePath(), QStringLiteral("c"), nullptr));
        QVERIFY(WriteUserValue(TheoryRecordValuePath(), QStringLiteral("k"), nullptr));
        QVERIFY(DeleteUserValue(TheoryRecordValuePath(), nullptr));
        QVERIFY(DeleteUserValue(TheoryRecordValuePath(), nullptr));
        QString read;
        QVERIFY(!ReadUserValue(TheoryRecordValuePath(), read));
        QVERIFY(ReadUserValue(SettingsValuePath(), read));
        QCOMPARE(read, QStringLiteral("c"));
    }

    void storeAndFolderAreOwnerOnly()
    {
        test::ScopedConfigHome home;
        QVERIFY(WriteUserValue(TheoryRecordValuePath(), QStringLiteral("secret"), nullptr));
        const QFileInfo store(UserStoreLocation());
        QVERIFY(store.exists());
        QCOMPARE(store.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        const QFileInfo folder(home.DataFolder());
        QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void unwritableStoreNamesTheFileAndTheCause()
    {
        test::ScopedConfigHome home;
        // A file where the data folder should be.
        test::WriteFile(home.Path(), QStringLiteral("keytwine"), "not a folder");
        QString error;
        QVERIFY(!WriteUserValue(SettingsValuePath(), QStringLiteral("v"), &error));
        QVERIFY2(error.contains(home.DataFolder()), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Not a directory")), qPrintable(error));
    }
};

QTEST_MAIN(UserStoreTest)
#include "user_store_test.moc"
