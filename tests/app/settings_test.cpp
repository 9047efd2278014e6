// The settings record "c", SettingStore/SettingLoad, the status line, the configuration panel and the
// folder memory "KTF.CFG".
#include "app_test_support.h"
#include "keyforms/key_records.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "settings/folder_memory.h"
#include "settings/settings_record.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace keytwine;

namespace {

// A field read back as text for the table: "-" when the record does not set it.
template <typename T> QString Shown(const std::optional<T>& value)
{
    if (!value)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else
        return QString::number(static_cast<int>(*value));
}

void StoreRaw(const QString& plain)
{
    QVERIFY(WriteUserValue(SettingsValuePath(), AppXfar1(plain), nullptr));
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ScopedConfigHome> config_;
    std::unique_ptr<test::MessageRecorder> messages_;

private slots:
    void initTestCase() { SetLanguage(Language::English); }
    void init()
    {
        AppState() = ApplicationState{};
        config_ = std::make_unique<test::ScopedConfigHome>();
        messages_ = std::make_unique<test::MessageRecorder>();
    }
    void cleanup()
    {
        messages_.reset();
        config_.reset();
    }

    void recordLayout()
    {
        SettingsValues values;
        values.LevelExt = QStringLiteral(".KT3");
        QCOMPARE(BuildSettingsRecord(values), QStringLiteral("ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/"));
        values = {1, QStringLiteral("0042"), QStringLiteral(".KTF"), false, 1, true};
        QCOMPARE(BuildSettingsRecord(values), QStringLiteral("ERASE:1/AUTH:0042/LEVL:.KTF/KEEP:x/LOCK:1EXTR:o/"));
    }

    void readingRecords_data()
    {
        QTest::addColumn<QString>("record");
        // erase, lock, auth, level, keep, extract; "-" = left unchanged
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("levelSeen");
        QTest::newRow("as written") << "ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/"
                                    << QStringList{"0", "0", "-", ".KT3", "1", "0"} << true;
        QTest::newRow("flags out of range read as 0") << "ERASE:2/AUTH:1234/LEVL:.KT2/KEEP:x/LOCK:7EXTR:o/"
                                                      << QStringList{"0", "0", "1234", ".KT2", "0", "1"} << true;
        QTest::newRow("negative flag") << "ERASE:-1/LOCK:1EXTR:x/" << QStringList{"0", "1", "-", "-", "-", "0"}
                                       << false;
        QTest::newRow("code with a letter")
            << "ERASE:1/AUTH:12a4/LEVL:.KTF/" << QStringList{"1", "-", "-", ".KTF", "-", "-"} << true;
        QTest::newRow("six-digit code taken whole")
            << "ERASE:1/AUTH:123456/KEEP:o/" << QStringList{"1", "-", "123456", "-", "1", "-"} << false;
        QTest::newRow("code without closing slash")
            << "ERASE:1/KEEP:o/AUTH:1234" << QStringList{"1", "-", "-", "-", "1", "-"} << false;
        QTest::newRow("unknown level") << "ERASE:0/AUTH:/LEVL:.XYZ/KEEP:o/" << QStringList{"0", "-", "-", "-", "1", "-"}
                                       << true;
        QTest::newRow("other order") << "ERASE:1/LOCK:1EXTR:o/KEEP:x/LEVL:.KTF/AUTH:0042/"
                                     << QStringList{"1", "1", "0042", ".KTF", "0", "1"} << true;
        QTest::newRow("tags before the erase field are not read")
            << "LOCK:1/KEEP:x/ERASE:0/EXTR:o/" << QStringList{"0", "-", "-", "-", "-", "1"} << false;
        QTest::newRow("shorter than 14") << "ERASE:1/LOCK:" << QStringList{"-", "-", "-", "-", "-", "-"} << false;
        QTest::newRow("no erase field") << "AUTH:1234/LEVL:.KT2/KEEP:x/" << QStringList{"-", "-", "-", "-", "-", "-"}
                                        << false;
        QTest::newRow("no slash after erase")
            << "ERASE:1 LOCK:1 EXTR:o KEEP:x" << QStringList{"-", "-", "-", "-", "-", "-"} << false;
        QTest::newRow("erase not a number")
            << "ERASE:yes/LOCK:1EXTR:o/" << QStringList{"-", "1", "-", "-", "-", "1"} << false;
        QTest::newRow("lock not a number")
            << "ERASE:1/LOCK:?EXTR:o/" << QStringList{"1", "-", "-", "-", "-", "1"} << false;
        QTest::newRow("empty erase value")
            << "ERASE:/KEEP:x/LOCK:1" << QStringList{"-", "1", "-", "-", "0", "-"} << false;
    }
    void readingRecords()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, expected);
        QFETCH(bool, levelSeen);
        const SettingsRecordFields fields = ReadSettingsRecord(record);
        const QStringList got = {Shown(fields.EraseFlag), Shown(fields.LockFlag),      Shown(fields.AuthCode),
                                 Shown(fields.LevelExt),  Shown(fields.keepPasswords), Shown(fields.selfExtracting)};
        QCOMPARE(got, expected);
        QCOMPARE(fields.levelSeen, levelSeen);
    }

    void storeThenLoadRestoresEverySetting()
    {
        {
            FrmCipher window;
            AppState().EraseFlag = 1;
            AppState().LockFlag = 1;
            AppState().AuthCode = QStringLiteral("2468");
            window.Option1(0)->click();
            window.ckKeep()->click();
            window.ckExt()->setChecked(true);
            window.SettingStore();
            QString stored;
            QVERIFY(ReadUserValue(SettingsValuePath(), stored));
            QCOMPARE(AppRXfar1(stored), QStringLiteral("ERASE:1/AUTH:2468/LEVL:.KTF/KEEP:x/LOCK:1EXTR:o/"));
        }
        AppState() = ApplicationState{};
        FrmCipher window;
        window.SettingLoad();
        const ApplicationState& state = AppState();
        QCOMPARE(state.EraseFlag, qint16(1));
        QCOMPARE(state.LockFlag, qint16(1));
        QCOMPARE(state.AuthCode, QStringLiteral("2468"));
        QCOMPARE(state.LevelExt, QStringLiteral(".KTF"));
        QVERIFY(window.Option1(0)->isChecked());
        QCOMPARE(window.optExt(0)->text(), QStringLiteral("*.KTF"));
        QVERIFY(!window.ckKeep()->isChecked());
        QVERIFY(window.ckExt()->isChecked());
        QVERIFY(messages_->Messages().isEmpty());
    }

    void firstRunGivesTheDefaults()
    {
        AppState().EraseFlag = 1;
        AppState().LockFlag = 1;
        AppState().AuthCode = QStringLiteral("1111");
        AppState().LevelExt = QStringLiteral(".KT2");
        FrmCipher window;
        window.SettingLoad();
        QCOMPARE(AppState().EraseFlag, qint16(0));
        QCOMPARE(AppState().LockFlag, qint16(0));
        QVERIFY(AppState().AuthCode.isEmpty());
        QCOMPARE(AppState().LevelExt, QStringLiteral(".KT3"));
        QVERIFY(window.ckKeep()->isChecked());
        QVERIFY(!window.ckExt()->isChecked());
    }

    void unusableRecordsLeaveTheValuesBefore()
    {
        FrmCipher window;
        AppState().EraseFlag = 1;
        AppState().AuthCode = QStringLiteral("1357");
        StoreRaw(QStringLiteral("ERASE:x"));
        window.SettingLoad();
        QCOMPARE(AppState().EraseFlag, qint16(1));
        QCOMPARE(AppState().AuthCode, QStringLiteral("1357"));
        QCOMPARE(AppState().LevelExt, QStringLiteral(".KT3"));

        // An unknown level keeps ".KT3" and still sets the filter caption.
        window.optExt(0)->setText(QStringLiteral("stale"));
        StoreRaw(QStringLiteral("ERASE:0/AUTH:/LEVL:.XYZ/KEEP:o/LOCK:0EXTR:x/"));
        window.SettingLoad();
        QCOMPARE(AppState().LevelExt, QStringLiteral(".KT3"));
        QCOMPARE(window.optExt(0)->text(), QStringLiteral("*.KT3"));
    }

    void statusLine_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("caption");
        QTest::newRow("kept, high") << true << ".KT3"
                                    << "Password :AUTO SAVE  /  Security Version :KT3(Highest)";
        QTest::newRow("not kept, low") << false << ".KTF"
                                       << "Password :NOT SAVE  /  Security Version :KTF(Old Version)";
        QTest::newRow("kept, middle") << true << ".KT2"
                                      << "Password :AUTO SAVE  /  Security Version :KT2(Higher)";
        QTest::newRow("unknown level") << true << ".ABC"
                                       << "Password :AUTO SAVE  /  Security Version :";
    }
    void statusLine()
    {
        QFETCH(bool, keep);
        QFETCH(QString, level);
        QFETCH(QString, caption);
        FrmCipher window;
        window.ckKeep()->setChecked(keep);
        AppState().LevelExt = level;
        window.PassModeDisp();
        QCOMPARE(window.Label12()->text(), caption);
    }

    void keepPasswordsClickMarksTheSettings()
    {
        FrmCipher window;
        window.ckKeep()->click();
        QCOMPARE(AppState().SettingsPending, qint16(1));
        QVERIFY(window.Label12()->text().contains(QStringLiteral("NOT SAVE")));
    }

    void configurationPanelOpensAndClosingStores()
    {
        FrmCipher window;
        AppState().TheoryPassword = QStringLiteral("t");
        AppState().EncryptionKeyword = QStringLiteral("k");
        AppState().AuthCode = QStringLiteral("12");
        window.chkUser()->setChecked(true);
        window.NormalMode();

        window.cmdConf()->click();
        QCOMPARE(AppState().SettingsPending, qint16(1));
        for (QWidget* hidden : std::initializer_list<QWidget*>{window.cmdGO(), window.cmdRead(), window.cmdWay(),
                                                               window.cmdPWDIN(), window.rtxStruct(), window.Label12()})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        for (QWidget* shown : std::initializer_list<QWidget*>{window.cmdConf(), window.cmdMan(), window.chkErase(),
                                                              window.sldLock(), window.imgPira()})
            QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
        QCOMPARE(window.chkErase()->text(), QStringLiteral("Deleting source file after encryption"));

        window.chkErase()->click();
        window.sldLock()->setValue(1);
        QCOMPARE(AppState().EraseFlag, qint16(1));
        QCOMPARE(AppState().LockFlag, qint16(1));

        window.cmdConf()->click();
        QCOMPARE(AppState().SettingsPending, qint16(0));
        QVERIFY(window.chkErase()->isHidden());
        QVERIFY(window.imgPira()->isHidden());
        QVERIFY(!window.rtxStruct()->isHidden());
        QVERIFY(!window.Label12()->isHidden());
        QVERIFY(!window.cmdGO()->isHidden());
        QVERIFY(!window.cmdWay()->isEnabled());
        // A code that is not four characters long unchecks the authentication box.
        QVERIFY(!window.chkUser()->isChecked());
        QString stored;
        QVERIFY(ReadUserValue(SettingsValuePath(), stored));
        QCOMPARE(AppRXfar1(stored), QStringLiteral("ERASE:1/AUTH:12/LEVL:.KT3/KEEP:o/LOCK:1EXTR:x/"));
    }

    void unwritableSettingsAreReported()
    {
        test::WriteFile(config_->Path(), QStringLiteral("keytwine"), "not a folder");
        FrmCipher window;
        window.SettingStore();
        QVERIFY2(messages_->LastText().contains(config_->DataFolder()), qPrintable(messages_->LastText()));
    }

    void folderMemoryFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("folder");
        QTest::newRow("as written") << QByteArray("Drive1:/\r\nDir1:/tmp/x\r\n") << "/"
                                    << "/tmp/x";
        QTest::newRow("other lines ignored") << QByteArray("# note\nDir1:/a\nDrive1:/b\n") << "/b"
                                             << "/a";
        QTest::newRow("empty values skipped") << QByteArray("Drive1:\r\nDir1:\r\n") << "-"
                                              << "-";
        QTest::newRow("missing file") << QByteArray() << "-"
                                      << "-";
    }
    void folderMemoryFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, drive);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/KTF.CFG");
        if (!content.isEmpty())
            test::WriteFile(dir.path(), QStringLiteral("KTF.CFG"), content);
        const FolderMemory memory = ReadFolderMemory(path);
        QCOMPARE(Shown(memory.drive), drive);
        QCOMPARE(Shown(memory.folder), folder);
    }

    void folderMemoryRoundTripThroughTheWindow()
    {
        QTemporaryDir dir;
        {
            FrmCipher window;
            window.Dir1()->SetPath(dir.path());
            window.StoreFolderMemory();
        }
        QFile file(FolderMemoryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("\r\nDir1:" + dir.path().toUtf8() + "\r\n"));
        FrmCipher window;
        window.RestoreFolderMemory();
        QCOMPARE(window.Dir1()->Path(), dir.path());
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
