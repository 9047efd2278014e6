// The settings record "c", SettingStore/SettingLoad, the status line, the configuration panel and the
// folder memory "KTF.CFG".
#include "app_test_support.h"
#include "keyforms/key_records.h"
#include "levels/level_table.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "settings/folder_memory.h"
#include "settings/settings.h"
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
using test::Control;

namespace {

// A field read back as text for the table: "-" when the record does not set it.
template <typename T> QString Shown(const std::optional<T>& value)
{
    // An unset field shows as "-", and a QString shows as it is. A bool or enum goes through int,
    // so optional<bool>(true) shows "1", and the receiver shows 0 for Windows and 1 for Linux, as
    // the table columns expect.
    if (!value)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else
        return QString::number(static_cast<int>(*value));
}

// Puts arbitrary record text, malformed records included, into the store in the same encoded form
// that AppRXfar1 reverses on reading, so SettingLoad can be fed it. A failing QVERIFY here returns
// from this helper only, and the calling test goes on.
void StoreRaw(const QString& plain)
{
    QVERIFY(WriteUserValue(SettingsValuePath(), AppXfar1(plain), nullptr));
}

} // namespace

// init builds a new AppFixture before each test and cleanup drops it afterwards, so no test sees
// another's state or recorded messages.
class SettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AppFixture> fixture_;

private slots:
    void init() { fixture_ = std::make_unique<test::AppFixture>(); }
    void cleanup() { fixture_.reset(); }

    // The fields come in a fixed order, each written as tag, colon, value and '/', except LOCK,
    // whose value runs straight into "EXTR" with no slash. In values, "o" stands for yes and "x"
    // for no. Defaults give erase 0, an empty code, kept passwords, lock 0, no self-extracting and
    // a Windows receiver.
    void recordLayout()
    {
        SettingsValues values;
        values.LevelExt = QStringLiteral(".KT3");
        QCOMPARE(BuildSettingsRecord(values), QStringLiteral("ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/RECV:w/"));
        // The aggregate order is erase, code, level, keep, lock, self-extracting, receiver. So
        // keep false becomes KEEP:x, self-extracting true becomes EXTR:o and Linux becomes RECV:l.
        values = {1, QStringLiteral("0042"), QStringLiteral(".KTF"), false, 1, true, ReceiverSystem::Linux};
        QCOMPARE(BuildSettingsRecord(values),
                 QStringLiteral("ERASE:1/AUTH:0042/LEVL:.KTF/KEEP:x/LOCK:1EXTR:o/RECV:l/"));
    }

    // Reading rules shown by these rows. A record under 14 characters, or one without "ERASE:"
    // plus a value ended by '/', yields nothing. Tags are searched only after the erase field. A
    // flag other than 0 or 1 reads as 0, while a non-numeric flag stays unset without blocking the
    // other fields. AUTH is taken only when it is all digits and closed by '/'.
    void readingRecords_data()
    {
        QTest::addColumn<QString>("record");
        // erase, lock, auth, level, keep, extract, receiver (0 Windows, 1 Linux); "-" = left unchanged
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("levelSeen");
        QTest::newRow("as written") << "ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/"
                                    << QStringList{"0", "0", "-", ".KT3", "1", "0", "-"} << true;
        // ERASE:2 and LOCK:7 are numbers outside 0 and 1, so both read as 0 rather than staying
        // unset.
        QTest::newRow("flags out of range read as 0") << "ERASE:2/AUTH:1234/LEVL:.KT2/KEEP:x/LOCK:7EXTR:o/"
                                                      << QStringList{"0", "0", "1234", ".KT2", "0", "1", "-"} << true;
        QTest::newRow("negative flag") << "ERASE:-1/LOCK:1EXTR:x/" << QStringList{"0", "1", "-", "-", "-", "0", "-"}
                                       << false;
        QTest::newRow("code with a letter")
            << "ERASE:1/AUTH:12a4/LEVL:.KTF/" << QStringList{"1", "-", "-", ".KTF", "-", "-", "-"} << true;
        QTest::newRow("six-digit code taken whole")
            << "ERASE:1/AUTH:123456/KEEP:o/" << QStringList{"1", "-", "123456", "-", "1", "-", "-"} << false;
        QTest::newRow("code without closing slash")
            << "ERASE:1/KEEP:o/AUTH:1234" << QStringList{"1", "-", "-", "-", "1", "-", "-"} << false;
        QTest::newRow("unknown level") << "ERASE:0/AUTH:/LEVL:.XYZ/KEEP:o/"
                                       << QStringList{"0", "-", "-", "-", "1", "-", "-"} << true;
        QTest::newRow("other order") << "ERASE:1/LOCK:1EXTR:o/KEEP:x/LEVL:.KTF/AUTH:0042/"
                                     << QStringList{"1", "1", "0042", ".KTF", "0", "1", "-"} << true;
        // LOCK and KEEP stand before "ERASE:" and stay unset, while EXTR after it is read.
        QTest::newRow("tags before the erase field are not read")
            << "LOCK:1/KEEP:x/ERASE:0/EXTR:o/" << QStringList{"0", "-", "-", "-", "-", "1", "-"} << false;
        // "ERASE:1/LOCK:" is 13 characters long, one short of the minimum, so even the complete
        // erase field is ignored.
        QTest::newRow("shorter than 14") << "ERASE:1/LOCK:" << QStringList{"-", "-", "-", "-", "-", "-", "-"} << false;
        QTest::newRow("no erase field") << "AUTH:1234/LEVL:.KT2/KEEP:x/"
                                        << QStringList{"-", "-", "-", "-", "-", "-", "-"} << false;
        QTest::newRow("no slash after erase")
            << "ERASE:1 LOCK:1 EXTR:o KEEP:x" << QStringList{"-", "-", "-", "-", "-", "-", "-"} << false;
        // A non-numeric erase value leaves only that field unset; LOCK and EXTR later in the
        // record are still read.
        QTest::newRow("erase not a number")
            << "ERASE:yes/LOCK:1EXTR:o/" << QStringList{"-", "1", "-", "-", "-", "1", "-"} << false;
        QTest::newRow("lock not a number")
            << "ERASE:1/LOCK:?EXTR:o/" << QStringList{"1", "-", "-", "-", "-", "1", "-"} << false;
        QTest::newRow("empty erase value")
            << "ERASE:/KEEP:x/LOCK:1" << QStringList{"-", "1", "-", "-", "0", "-", "-"} << false;
        QTest::newRow("receiver Linux") << "ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/RECV:l/"
                                        << QStringList{"0", "0", "-", ".KT3", "1", "0", "1"} << true;
        QTest::newRow("receiver Windows")
            << "ERASE:0/LOCK:0EXTR:x/RECV:w/" << QStringList{"0", "0", "-", "-", "-", "0", "0"} << false;
        QTest::newRow("unknown receiver")
            << "ERASE:0/LOCK:0EXTR:x/RECV:m/" << QStringList{"0", "0", "-", "-", "-", "0", "-"} << false;
    }
    // All seven fields are compared as one list, so a failure prints every field at once.
    // levelSeen is checked apart because it is true even for an unknown level whose LevelExt stays
    // unset.
    void readingRecords()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, expected);
        QFETCH(bool, levelSeen);
        const SettingsRecordFields fields = ReadSettingsRecord(record);
        const QStringList got = {Shown(fields.EraseFlag), Shown(fields.LockFlag),      Shown(fields.AuthCode),
                                 Shown(fields.LevelExt),  Shown(fields.keepPasswords), Shown(fields.selfExtracting),
                                 Shown(fields.receiver)};
        QCOMPARE(got, expected);
        QCOMPARE(fields.levelSeen, levelSeen);
    }

    // The inner scope destroys the first window before the second is built, so loading starts from
    // a new state and new controls.
    void storeThenLoadRestoresEverySetting()
    {
        {
            FrmCipher window(fixture_->state);
            fixture_->state.EraseFlag = 1;
            fixture_->state.LockFlag = 1;
            fixture_->state.AuthCode = QStringLiteral("2468");
            // The first level button selects ".KTF", as the stored record's LEVL field shows.
            Control<QRadioButton>(window, "Option1", 0)->click();
            // ckKeep starts checked, so one click unchecks it and the record stores KEEP:x.
            Control<QCheckBox>(window, "ckKeep")->click();
            Control<QCheckBox>(window, "ckExt")->setChecked(true);
            fixture_->state.Receiver = ReceiverSystem::Linux;
            window.SettingStore();
            QString stored;
            QVERIFY(ReadUserValue(SettingsValuePath(), stored));
            QCOMPARE(AppRXfar1(stored), QStringLiteral("ERASE:1/AUTH:2468/LEVL:.KTF/KEEP:x/LOCK:1EXTR:o/RECV:l/"));
        }
        // The next run: a fresh state and window.
        ApplicationState state;
        FrmCipher window(state);
        // SettingLoad sets the state and also the controls: the level button, the "*.KTF" filter
        // caption on optExt, and the keep and self-extracting boxes.
        window.SettingLoad();
        QCOMPARE(state.EraseFlag, qint16(1));
        QCOMPARE(state.LockFlag, qint16(1));
        QCOMPARE(state.AuthCode, QStringLiteral("2468"));
        QCOMPARE(state.LevelExt, QStringLiteral(".KTF"));
        QVERIFY(Control<QRadioButton>(window, "Option1", 0)->isChecked());
        QCOMPARE(Control<QRadioButton>(window, "optExt", 0)->text(), QStringLiteral("*.KTF"));
        QVERIFY(!Control<QCheckBox>(window, "ckKeep")->isChecked());
        QVERIFY(Control<QCheckBox>(window, "ckExt")->isChecked());
        QCOMPARE(state.Receiver, ReceiverSystem::Linux);
        QVERIFY(fixture_->messages.Messages().isEmpty());

        // A record written before the receiver's field existed is for Windows receivers.
        StoreRaw(QStringLiteral("ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:o/"));
        // This record has no RECV field, yet loading it sets Windows even though the state held
        // Linux. Load therefore turns an unset receiver into Windows.
        window.SettingLoad();
        QCOMPARE(state.Receiver, ReceiverSystem::Windows);
    }

    // With no stored record, SettingLoad overwrites the values set beforehand. Erase, lock, code
    // and receiver go back to their defaults, and the level becomes the sealed one with keep
    // checked and self-extracting unchecked.
    void firstRunGivesTheDefaults()
    {
        fixture_->state.EraseFlag = 1;
        fixture_->state.LockFlag = 1;
        fixture_->state.AuthCode = QStringLiteral("1111");
        fixture_->state.LevelExt = QStringLiteral(".KT2");
        fixture_->state.Receiver = ReceiverSystem::Linux;
        FrmCipher window(fixture_->state);
        window.SettingLoad();
        QCOMPARE(fixture_->state.Receiver, ReceiverSystem::Windows);
        QCOMPARE(fixture_->state.EraseFlag, qint16(0));
        QCOMPARE(fixture_->state.LockFlag, qint16(0));
        QVERIFY(fixture_->state.AuthCode.isEmpty());
        // New settings start at the sealed level.
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT4"));
        // Index 3 is the sealed level, the same index the "sealed" row below expects.
        QVERIFY(Control<QRadioButton>(window, "Option1", 3)->isChecked());
        QVERIFY(Control<QCheckBox>(window, "ckKeep")->isChecked());
        QVERIFY(!Control<QCheckBox>(window, "ckExt")->isChecked());
    }

    // Settings written before the sealed level existed keep their level, on the buttons and in the status
    // line; a record naming no level it knows stands for the old default.
    void existingSettingsKeepTheirLevel_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("level");
        QTest::newRow("high") << "ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/" << 2;
        QTest::newRow("low") << "ERASE:0/AUTH:/LEVL:.KTF/KEEP:o/LOCK:0EXTR:x/" << 0;
        QTest::newRow("sealed") << "ERASE:0/AUTH:/LEVL:.KT4/KEEP:o/LOCK:0EXTR:x/" << 3;
        QTest::newRow("no level") << "ERASE:0/AUTH:/KEEP:o/LOCK:0EXTR:x/" << 2;
    }
    // The level index is the button position and also the kAppLevels row, and LevelExtensionAt
    // maps it back to an extension. A stored record without LEVL gives index 2 (".KT3"), whereas
    // no record at all gives the sealed level.
    void existingSettingsKeepTheirLevel()
    {
        QFETCH(QString, record);
        QFETCH(int, level);
        StoreRaw(record);
        FrmCipher window(fixture_->state);
        window.SettingLoad();
        QCOMPARE(fixture_->state.LevelExt, LevelExtensionAt(level));
        // Exactly one level button may be checked: the one at the expected index.
        for (int n = 0; n < kLevelCount; ++n)
            QCOMPARE(Control<QRadioButton>(window, "Option1", n)->isChecked(), n == level);
        QVERIFY(Control<QLabel>(window, "Label12")->text().contains(LoadText(kAppLevels[level].statusText)));
    }

    void unusableRecordsLeaveTheValuesBefore()
    {
        FrmCipher window(fixture_->state);
        fixture_->state.EraseFlag = 1;
        fixture_->state.AuthCode = QStringLiteral("1357");
        // "ERASE:x" is under 14 characters, so none of its fields is read and the earlier erase
        // flag and code survive.
        StoreRaw(QStringLiteral("ERASE:x"));
        window.SettingLoad();
        QCOMPARE(fixture_->state.EraseFlag, qint16(1));
        QCOMPARE(fixture_->state.AuthCode, QStringLiteral("1357"));
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT3"));

        // An unknown level keeps ".KT3" and still sets the filter caption.
        Control<QRadioButton>(window, "optExt", 0)->setText(QStringLiteral("stale"));
        StoreRaw(QStringLiteral("ERASE:0/AUTH:/LEVL:.XYZ/KEEP:o/LOCK:0EXTR:x/"));
        window.SettingLoad();
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT3"));
        QCOMPARE(Control<QRadioButton>(window, "optExt", 0)->text(), QStringLiteral("*.KT3"));
    }

    // PassModeDisp builds Label12 from three parts: the ckKeep box (AUTO SAVE or NOT SAVE), the
    // level's status text and the receiver. An unknown level leaves the version part empty but
    // keeps both separators.
    void statusLine_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("linux");
        QTest::addColumn<QString>("caption");
        QTest::newRow("kept, high") << true << ".KT3" << false
                                    << "Password :AUTO SAVE  /  Security Version :KT3(Highest)  /  Receiver :Windows";
        QTest::newRow("not kept, low, Linux")
            << false << ".KTF" << true
            << "Password :NOT SAVE  /  Security Version :KTF(Old Version)  /  Receiver :Linux";
        QTest::newRow("kept, middle") << true << ".KT2" << false
                                      << "Password :AUTO SAVE  /  Security Version :KT2(Higher)  /  Receiver :Windows";
        QTest::newRow("sealed") << true << ".KT4" << false
                                << "Password :AUTO SAVE  /  Security Version :KT4(Sealed)  /  Receiver :Windows";
        QTest::newRow("unknown level") << true << ".ABC" << false
                                       << "Password :AUTO SAVE  /  Security Version :  /  Receiver :Windows";
    }
    void statusLine()
    {
        QFETCH(bool, keep);
        QFETCH(QString, level);
        QFETCH(bool, linux);
        QFETCH(QString, caption);
        FrmCipher window(fixture_->state);
        Control<QCheckBox>(window, "ckKeep")->setChecked(keep);
        fixture_->state.LevelExt = level;
        fixture_->state.Receiver = linux ? ReceiverSystem::Linux : ReceiverSystem::Windows;
        // The caption is built from the checkbox and the state as they are at this call, so both
        // are set first.
        window.PassModeDisp();
        QCOMPARE(Control<QLabel>(window, "Label12")->text(), caption);
    }

    // The keep box starts checked, so this click turns it off. The click marks the settings as
    // pending and refreshes the status line at once.
    void keepPasswordsClickMarksTheSettings()
    {
        FrmCipher window(fixture_->state);
        Control<QCheckBox>(window, "ckKeep")->click();
        QCOMPARE(fixture_->state.SettingsPending, qint16(1));
        QVERIFY(Control<QLabel>(window, "Label12")->text().contains(QStringLiteral("NOT SAVE")));
    }

    // cmdConf toggles the configuration panel. Opening it marks the settings pending, hides the
    // main controls and shows the configuration controls. Closing it clears the pending mark,
    // brings the main controls back and stores the record.
    void configurationPanelOpensAndClosingStores()
    {
        FrmCipher window(fixture_->state);
        fixture_->state.TheoryPassword = QStringLiteral("t");
        fixture_->state.EncryptionKeyword = QStringLiteral("k");
        fixture_->state.AuthCode = QStringLiteral("12");
        Control<QCheckBox>(window, "chkUser")->setChecked(true);
        window.NormalMode();

        Control<QPushButton>(window, "cmdConf")->click();
        QCOMPARE(fixture_->state.SettingsPending, qint16(1));
        // test::Controls takes full object names, so the indexed receiver buttons appear here as
        // optRecv_0 and optRecv_1.
        for (QWidget* hidden :
             test::Controls(window, {"cmdGO", "cmdRead", "cmdWay", "cmdPWDIN", "rtxStruct", "Label12"}))
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        for (QWidget* shown : test::Controls(
                 window, {"cmdConf", "cmdMan", "chkErase", "sldLock", "imgPira", "lblRecv", "optRecv_0", "optRecv_1"}))
            QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
        QVERIFY(Control<QRadioButton>(window, "optRecv", 0)->isChecked());
        QCOMPARE(Control<QRadioButton>(window, "optRecv", 1)->text(), QStringLiteral("Linux"));
        QCOMPARE(Control<QCheckBox>(window, "chkErase")->text(),
                 QStringLiteral("Deleting source file after encryption"));

        Control<QCheckBox>(window, "chkErase")->click();
        // The erase box and the lock slider change the state at once, without waiting for the
        // panel to close.
        Control<QSlider>(window, "sldLock")->setValue(1);
        QCOMPARE(fixture_->state.EraseFlag, qint16(1));
        QCOMPARE(fixture_->state.LockFlag, qint16(1));
        Control<QRadioButton>(window, "optRecv", 1)->click();
        QCOMPARE(fixture_->state.Receiver, ReceiverSystem::Linux);

        Control<QPushButton>(window, "cmdConf")->click();
        QCOMPARE(fixture_->state.SettingsPending, qint16(0));
        QVERIFY(Control<QCheckBox>(window, "chkErase")->isHidden());
        QVERIFY(Control<QLabel>(window, "imgPira")->isHidden());
        QVERIFY(Control<QRadioButton>(window, "optRecv", 1)->isHidden());
        QVERIFY(Control<QLabel>(window, "Label12")->text().endsWith(QStringLiteral("Receiver :Linux")));
        QVERIFY(!Control<QTextEdit>(window, "rtxStruct")->isHidden());
        QVERIFY(!Control<QLabel>(window, "Label12")->isHidden());
        QVERIFY(!Control<QPushButton>(window, "cmdGO")->isHidden());
        QVERIFY(!Control<QPushButton>(window, "cmdWay")->isEnabled());
        // A code that is not four characters long unchecks the authentication box.
        QVERIFY(!Control<QCheckBox>(window, "chkUser")->isChecked());
        QString stored;
        QVERIFY(ReadUserValue(SettingsValuePath(), stored));
        // The code "12" is stored even though the authentication box was unchecked. The level is
        // ".KT4" because the window starts at the default level, and keep stays "o" because ckKeep
        // was never clicked.
        QCOMPARE(AppRXfar1(stored), QStringLiteral("ERASE:1/AUTH:12/LEVL:.KT4/KEEP:o/LOCK:1EXTR:x/RECV:l/"));
    }

    void unwritableSettingsAreReported()
    {
        // A plain file named keytwine is written under the configuration path where a folder is
        // expected. SettingStore must then fail, and its message must name DataFolder().
        test::WriteFile(fixture_->config.Path(), QStringLiteral("keytwine"), "not a folder");
        FrmCipher window(fixture_->state);
        window.SettingStore();
        QVERIFY2(fixture_->messages.LastText().contains(fixture_->config.DataFolder()),
                 qPrintable(fixture_->messages.LastText()));
    }

    // KTF.CFG may hold "Drive1:" and "Dir1:" lines in any order, ending in CRLF or LF. Other lines
    // are ignored, empty values stay unset, and a missing file leaves both unset.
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
        // An empty row writes no file, which covers the missing-file case.
        if (!content.isEmpty())
            test::WriteFile(dir.path(), QStringLiteral("KTF.CFG"), content);
        const FolderMemory memory = ReadFolderMemory(path);
        QCOMPARE(Shown(memory.drive), drive);
        QCOMPARE(Shown(memory.folder), folder);
    }

    void settingsNeedNoWindow()
    {
        // Written and read back by the settings object alone, for a run that has no window yet.
        fixture_->state.EraseFlag = 1;
        fixture_->state.AuthCode = QStringLiteral("8642");
        fixture_->state.LevelExt = QStringLiteral(".KT2");
        fixture_->state.Receiver = ReceiverSystem::Linux;
        QString error;
        // The arguments come back below as keep passwords false and self-extracting true. Store
        // and Load work without any FrmCipher.
        QVERIFY2(Settings(fixture_->state).Store(false, true, &error), qPrintable(error));

        ApplicationState state;
        // Load applies erase, code, level and receiver to the state itself. Keep, self-extracting
        // and the level's button index are only returned in the fields, for a window to apply.
        const std::optional<SettingsRecordFields> fields = Settings(state).Load();
        QVERIFY(fields.has_value());
        QCOMPARE(state.EraseFlag, qint16(1));
        QCOMPARE(state.AuthCode, QStringLiteral("8642"));
        QCOMPARE(state.LevelExt, QStringLiteral(".KT2"));
        QCOMPARE(state.Receiver, ReceiverSystem::Linux);
        QCOMPARE(fields->keepPasswords, std::optional<bool>(false));
        QCOMPARE(fields->selfExtracting, std::optional<bool>(true));
        QCOMPARE(fields->levelOption, std::optional<int>(LevelIndexOf(QStringLiteral(".KT2"))));
    }

    // Every engine extension and the sealed one must map to a level index, and only the sealed one
    // may report IsSealedLevel. Each needs status text, a label and a tooltip. After construction
    // only the default level's button is checked, and LevelExt holds that level.
    void everyEngineLevelHasOneRowAndButton()
    {
        // A level added to the engine's table but not to the application's (or twice) is caught here; the
        // sealed level stands beside the engine's table.
        QCOMPARE(kLevelCount, static_cast<int>(std::size(ktf::kLevels)) + 1);
        FrmCipher window(fixture_->state);
        QStringList extensions;
        for (const ktf::LevelRow& level : ktf::kLevels)
            extensions << QString::fromLatin1(level.extension);
        extensions << QStringLiteral(KTF_SEALED_EXTENSION);
        for (const QString& extension : extensions) {
            const int index = LevelIndexOf(extension);
            QVERIFY2(index >= 0, qPrintable(extension));
            QCOMPARE(IsSealedLevel(index), extension == QStringLiteral(KTF_SEALED_EXTENSION));
            QVERIFY(!LoadText(kAppLevels[index].statusText).isEmpty());
            QVERIFY(!Control<QLabel>(window, "Label10", index)->text().isEmpty());
            QVERIFY(!Control<QRadioButton>(window, "Option1", index)->toolTip().isEmpty());
            QCOMPARE(Control<QRadioButton>(window, "Option1", index)->isChecked(), index == kDefaultLevel);
        }
        QCOMPARE(fixture_->state.LevelExt, LevelExtensionAt(kDefaultLevel));
    }

    // The inner scope destroys the writing window first. The file must end with a CRLF-terminated
    // Dir1 line carrying the path, which a second window's RestoreFolderMemory puts back into
    // Dir1.
    void folderMemoryRoundTripThroughTheWindow()
    {
        QTemporaryDir dir;
        {
            FrmCipher window(fixture_->state);
            Control<FolderList>(window, "Dir1")->SetPath(dir.path());
            window.StoreFolderMemory();
        }
        QFile file(FolderMemoryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().endsWith("\r\nDir1:" + dir.path().toUtf8() + "\r\n"));
        FrmCipher window(fixture_->state);
        window.RestoreFolderMemory();
        QCOMPARE(Control<FolderList>(window, "Dir1")->Path(), dir.path());
    }
};

// QTEST_MAIN supplies main for the widget tests, and the moc include is needed because
// SettingsTest is declared in this .cpp.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
