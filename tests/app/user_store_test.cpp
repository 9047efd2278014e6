// The POSIX per-user store: values by full path in one owner-only file under the data folder; and the
// one writer of every per-user file.
#include "app_test_support.h"
#include "keyforms/key_records.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"
#include "settings/folder_memory.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

using namespace keytwine;

namespace {

// A file name in the data folder, paired with a call that writes that file the way the application
// does; write returns false on failure and may fill error.
struct PerUserFile {
    const char* name;
    std::function<bool(QString*)> write;
};

// Every file the application keeps for its user, each written the way the application writes it.
const PerUserFile kPerUserFiles[] = {
    {"user-store", [](QString* error) { return WriteUserValue(SettingsValuePath(), QStringLiteral("v"), error); }},
    {"KTF.CFG",
     [](QString* error) {
         // Because of &&, the folder memory is written only after EnsureDataFolder has succeeded.
         return EnsureDataFolder(error) &&
                WriteFolderMemory(FolderMemoryPath(), QStringLiteral("/"), QStringLiteral("/tmp"), error);
     }},
    {"PASS.DI", [](QString* error) { return WriteKeywordFile(QStringLiteral("kw"), QStringLiteral("Pw"), error); }},
};

// For a file owned by the running user, Qt sets the User bits to match the Owner bits, so this set
// means read and write for the owner and nothing for group or others.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

// Each slot opens its own test::ScopedConfigHome, and the store's paths are checked against its
// DataFolder().
class UserStoreTest : public QObject {
    Q_OBJECT
private slots:
    void storeLivesUnderTheConfigurationFolder()
    {
        test::ScopedConfigHome home;
        QCOMPARE(DataFolder(), home.DataFolder());
        // The two paths differ only in their last part; the tests use them as two separate keys of
        // the same store.
        QCOMPARE(SettingsValuePath(), QStringLiteral("HKCU\\Software\\Keytwine\\c"));
        QCOMPARE(TheoryRecordValuePath(), QStringLiteral("HKCU\\Software\\Keytwine\\k"));
    }

    void absentValueCannotBeRead()
    {
        test::ScopedConfigHome home;
        QString value = QStringLiteral("kept");
        QVERIFY(!ReadUserValue(SettingsValuePath(), value));
        // Writing a different value must not make this one readable.
        QVERIFY(WriteUserValue(TheoryRecordValuePath(), QStringLiteral("x"), nullptr));
        QVERIFY(!ReadUserValue(SettingsValuePath(), value));
        QCOMPARE(value, QStringLiteral("kept"));
    }

    void valuesSurviveExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        // The rows hold backslashes, line breaks, a literal backslash-n, equals signs and
        // non-ASCII text, so each must be stored and read back unchanged. The empty row must read
        // back as a present value, not as an absent one.
        QTest::newRow("scrambled record") << "Rj<\\\\ZBn=:|~ `";
        QTest::newRow("line breaks") << "one\ntwo\r\nthree\\n";
        QTest::newRow("equals signs") << "a=b==c";
        QTest::newRow("non-ASCII") << QString::fromUtf8("鍵 ÿ");
    }
    void valuesSurviveExactly()
    {
        QFETCH(QString, value);
        test::ScopedConfigHome home;
        // A neighbour is written before and replaced after, so the tested value must survive
        // another value being rewritten.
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
        // Deleting a value that is already gone still succeeds.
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
        // The User bits are masked off, so exactly owner read and write must remain; any group or
        // other bit fails the check. The folder must also have owner execute.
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
        // The error must name the data folder and also give the system's reason, "Not a
        // directory".
        QVERIFY2(error.contains(home.DataFolder()), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Not a directory")), qPrintable(error));
    }

    // A symbolic link planted at a per-user file's name is replaced; the file it points to stays as it was.
    void writersReplaceAPlantedLink()
    {
        for (const PerUserFile& file : kPerUserFiles) {
            test::ScopedConfigHome home;
            QVERIFY(EnsureDataFolder(nullptr));
            const QTemporaryDir outside;
            const QString victim = test::WriteFile(outside.path(), QStringLiteral("victim"), "keep");
            const QFile::Permissions victimPermissions = QFileInfo(victim).permissions();
            const QString path = DataFilePath(QString::fromLatin1(file.name));
            // The link is put where the file will be written and points to a file outside the data
            // folder.
            QVERIFY(QFile::link(victim, path));

            QString error;
            QVERIFY2(file.write(&error), qPrintable(QStringLiteral("%1: %2").arg(file.name, error)));
            // The target keeps its bytes and its permissions, so the writer must not have written
            // through the link.
            QCOMPARE(test::ReadAll(victim), QByteArray("keep"));
            QCOMPARE(QFileInfo(victim).permissions(), victimPermissions);
            const QFileInfo written(path);
            QVERIFY2(!written.isSymLink() && written.isFile(), file.name);
            QCOMPARE(written.permissions(), kOwnerOnly);
            // Nothing else is left in the folder, no temporary file and no second name.
            QCOMPARE(QDir(home.DataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QString::fromLatin1(file.name)});
        }
    }

    // A data folder that others may write to could hold a link planted at any moment: nothing is written.
    void writersRefuseAFolderOthersMayChange()
    {
        for (const PerUserFile& file : kPerUserFiles) {
            test::ScopedConfigHome home;
            QVERIFY(EnsureDataFolder(nullptr));
            // Others get write and execute on the data folder.
            QVERIFY(QFile::setPermissions(home.DataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                 QFile::WriteOther | QFile::ExeOther));
            QString error;
            QVERIFY2(!file.write(&error), file.name);
            // The error must begin with the refused file's full path followed by ": ".
            QVERIFY2(error.startsWith(DataFilePath(QString::fromLatin1(file.name)) + QStringLiteral(": ")),
                     qPrintable(error));
            // Nothing may be created, not even a temporary file.
            QVERIFY(QDir(home.DataFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
    }
};

QTEST_MAIN(UserStoreTest)
#include "user_store_test.moc"
