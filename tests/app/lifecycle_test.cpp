// Start-up and shutdown of the whole application over prepared stores: stored keys, settings, code and
// folder memory; what shutdown keeps or removes; the taskbar window; a quit during a job.
#include "app_test_support.h"
#include "stores_fixture.h"
#include "window_fixture.h"

#include "commands/cipher_commands.h"
#include "keyforms/key_records.h"
#include "lifecycle/application.h"
#include "lifecycle/taskbar_proxy.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "settings/folder_memory.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace keytwine;
using namespace keytwine::test;

namespace {

// The keys that StoreKeys writes and later checks compare against.
const QString kTheory = QStringLiteral("tw1ne");
const QString kKeyword = QStringLiteral("orchard42");

// Gives true only when a theory record could be read. The record's value is ignored.
bool TheoryRecordStored()
{
    bool readable = false;
    ReadTheoryRecord(&readable);
    return readable;
}

} // namespace

// Lets Language serve as a QTest data column.
Q_DECLARE_METATYPE(Language)

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh fixture and a new empty start folder.
    void init()
    {
        fixture_ = std::make_unique<AppFixture>();
        start_ = std::make_unique<QTemporaryDir>();
    }
    // The application is destroyed first, while the folder and fixture it started with still
    // exist.
    void cleanup()
    {
        app_.reset();
        start_.reset();
        fixture_.reset();
    }

    void firstStartWithNothingStored()
    {
        Start();
        // With no stored keys the start-up shows exactly one message, text 153 titled 137.
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        QCOMPARE(fixture_->messages.LastText(), LoadText(153));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(137));
        FrmCipher& w = app_->Window();
        QVERIFY(w.isVisible());
        QVERIFY(Control<QPushButton>(w, "cmdGO")->isHidden());
        QVERIFY(Control<QPushButton>(w, "cmdRead")->isHidden());
        QVERIFY(!Control<QCheckBox>(w, "chkUser")->isChecked());
        QCOMPARE(Control<QLabel>(w, "lblName")->text(), LoadText(155));
        QCOMPARE(Control<QLabel>(w, "Label8")->text(), QStringLiteral("Keytwine"));
        QCOMPARE(Control<QLabel>(w, "lblFileKind")->text(), LoadText(359));
        // With no folder memory the folder list opens at the start folder.
        QCOMPARE(Control<FolderList>(w, "Dir1")->Path(), start_->path());
        QCOMPARE(app_->State().ManualPage, QStringLiteral("Intro_e.htm"));
        QCOMPARE(app_->State().AuthState, qint16(-1));
        QCOMPARE(app_->State().SettingsPending, qint16(0));
        QCOMPARE(app_->Taskbar().windowTitle(), QStringLiteral("Keytwine Ver1.30"));
        QVERIFY(app_->Taskbar().MainWindowShown());
    }

    void japaneseInterfaceGivesJapaneseCaptions()
    {
        SetLanguage(Language::Japanese);
        Start();
        FrmCipher& w = app_->Window();
        QCOMPARE(fixture_->messages.LastText(), QStringLiteral("暗号化方式パスワードが未入力です。入力してください。"));
        QCOMPARE(Control<QPushButton>(w, "cmdGO")->text(), QStringLiteral("暗号化"));
        QCOMPARE(Control<QPushButton>(w, "cmdQuit")->text(), QStringLiteral("終了"));
        QCOMPARE(Control<QCheckBox>(w, "chkUser")->text(), QStringLiteral("ユーザ制限パスワード"));
        QCOMPARE(Control<QLabel>(w, "Label6")->text(), QStringLiteral("製作："));
        QCOMPARE(Control<QLabel>(w, "lblName")->text(), LoadText(155, Language::Japanese));
        QCOMPARE(app_->State().ManualPage, QStringLiteral("Intro_j.htm"));
        // In Japanese the file-kind label still reads "Not Selected".
        QCOMPARE(Control<QLabel>(w, "lblFileKind")->text(), QStringLiteral("Not Selected"));
    }

    void startUpGivesTheFontsOfTheTextTable_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("installedFace");
        QTest::newRow("English") << Language::English << QStringLiteral("Liberation Sans Narrow");
        QTest::newRow("Japanese") << Language::Japanese << QStringLiteral("IPAPMincho");
    }
    void startUpGivesTheFontsOfTheTextTable()
    {
        QFETCH(Language, language);
        QFETCH(QString, installedFace);
        SetLanguage(language);
        Start();
        FrmCipher& w = app_->Window();
        // Face and size from the text table; Label9, Label11, chkUser and ckExt take only the face and keep
        // the size of their neighbours.
        const struct {
            const char* control;
            int points;
        } expected[] = {{"Label12", 10}, {"txtSelectFile", 10}, {"cmdGO", 10},   {"lblTheme", 10},
                        {"cmdWay", 8},   {"Label4", 8},         {"chkErase", 8}, {"Label9", 8},
                        {"Label11", 8},  {"chkUser", 8},        {"ckExt", 8}};
        for (const auto& entry : expected) {
            const QFont font = Control(w, entry.control)->font();
            // The family must equal text 334. The control name is the failure message.
            QVERIFY2(font.family() == LoadText(334) && font.pointSize() == entry.points, entry.control);
            // The text table keeps the Windows face; the one drawn is its installed substitute.
            QCOMPARE(QFontInfo(font).family(), installedFace);
        }
        // The window's own font stays at 10 points.
        QCOMPARE(w.font().pointSize(), 10);
    }

    void startWithStoredKeysCodeAndFolderMemory()
    {
        QTemporaryDir remembered;
        StoreKeys(kTheory, kKeyword);
        // Stores code 2468 with the other two settings fields, and the answer is typed into the
        // start-up dialog.
        StoreSettings({QStringLiteral("2468"), true, 1});
        StoreFolderMemory(remembered.path());
        TypeIntoAuthenticationDialogSoon(QStringLiteral("2468"));
        Start();

        // Stored keys, settings and folder memory produce no message at all.
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        FrmCipher& w = app_->Window();
        QCOMPARE(app_->State().TheoryPassword, kTheory);
        QCOMPARE(app_->State().EncryptionKeyword, kKeyword);
        QVERIFY(!Control<QPushButton>(w, "cmdGO")->isHidden());
        QVERIFY(!Control<QPushButton>(w, "cmdRead")->isHidden());
        QVERIFY(!Control<QPushButton>(w, "cmdWay")->isEnabled()); // the stored lock
        QVERIFY(Control<QCheckBox>(w, "chkUser")->isChecked());
        // Box i shows digit i of the code: box 0 shows '2' and box 3 shows '8'.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Control<QLineEdit>(w, "txtAuth", i)->text(), QString(QLatin1Char("2468"[i])));
        QCOMPARE(app_->State().AuthState, qint16(-1));
        QCOMPARE(Control<FolderList>(w, "Dir1")->Path(), remembered.path());
    }

    void aCodeThatIsNotFourDigitsIsNotAskedFor()
    {
        StoreSettings({QStringLiteral("246"), true, 0});
        // A three-digit code is not asked for and not loaded, and chkUser stays unchecked.
        Start(); // no dialog: a dialog would wait here for keys nobody types
        QVERIFY(app_->State().AuthCode.isEmpty());
        QVERIFY(!Control<QCheckBox>(app_->Window(), "chkUser")->isChecked());
    }

    void shutdownKeepingThePasswords()
    {
        StoreKeys(kTheory, kKeyword);
        Start();
        // Start-up alone writes no settings record.
        QVERIFY(StoredSettingsRecord().isEmpty());
        Control<QPushButton>(app_->Window(), "cmdQuit")->click();

        QCOMPARE(app_->State().ShutdownDone, qint16(1));
        QVERIFY(QFile::exists(KeywordFilePath()));
        QVERIFY(TheoryRecordStored());
        QVERIFY(StoredSettingsRecord().isEmpty()); // nothing changed, nothing stored
        // The folder memory holds the folder the list was showing, here the start folder.
        const FolderMemory memory = ReadFolderMemory(FolderMemoryPath());
        QCOMPARE(memory.folder.value_or(QString()), start_->path());
        QVERIFY(!app_->Window().isVisible());
        QVERIFY(!app_->Taskbar().isVisible());
    }

    void shutdownForgettingThePasswords()
    {
        StoreKeys(kTheory, kKeyword);
        StoreSettings({QString(), true, 1});
        Start();
        auto* keep = Control<QCheckBox>(app_->Window(), "ckKeep");
        // The click at (4, 4) lands on the box, so it toggles ckKeep to unchecked.
        QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!keep->isChecked());
        app_->Quit();

        QVERIFY(!QFile::exists(KeywordFilePath()));
        QVERIFY(!TheoryRecordStored());
        const QString record = StoredSettingsRecord();
        // With keep off, quitting deletes both key stores and writes a record containing "KEEP:x/"
        // and "LOCK:0".
        QVERIFY2(record.contains(QStringLiteral("KEEP:x/")) && record.contains(QStringLiteral("LOCK:0")),
                 qPrintable(record));

        // The next start has no keys and says so.
        app_.reset();
        fixture_->messages.Clear();
        Start();
        QCOMPARE(fixture_->messages.LastText(), LoadText(153));
        QVERIFY(app_->State().TheoryPassword.isEmpty());
    }

    void shutdownRemindsOfTheCode()
    {
        StoreSettings({QStringLiteral("1357"), true, 0});
        TypeIntoAuthenticationDialogSoon(QStringLiteral("1357"));
        Start();
        fixture_->messages.Clear();
        app_->Quit();
        // ShutdownDone makes the second quit a no-op, so only one reminder message exists.
        app_->Quit(); // a second quit does nothing
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        // The reminder is text 344, then the code, then text 345.
        QCOMPARE(fixture_->messages.LastText(), LoadText(344) + QStringLiteral("1357") + LoadText(345));
    }

    void taskbarWindowShowsAndHidesTheMainWindow()
    {
        Start();
        FrmCipher& w = app_->Window();
        // Clicking Image2 hides the main window, and the taskbar toggle shows and hides it again.
        QTest::mouseClick(Control<QLabel>(w, "Image2", 0), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        app_->Taskbar().ToggleMainWindow();
        QVERIFY(w.isVisible());
        app_->Taskbar().ToggleMainWindow();
        QVERIFY(!w.isVisible());

        // Closing the taskbar window ends the program through the shutdown sequence.
        app_->Taskbar().close();
        QCOMPARE(app_->State().ShutdownDone, qint16(1));
        QVERIFY(QFile::exists(FolderMemoryPath()));
    }

    // At the scrambled levels the quit comes between two engine calls; at the sealed level while the key is
    // derived off the window's thread.
    void quitDuringAJobWaitsForItsEnd_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("level 3") << 2;
        QTest::newRow("level 4, during the key derivation") << 3;
    }
    void quitDuringAJobWaitsForItsEnd()
    {
        QFETCH(int, level);
        StoreKeys(kTheory, kKeyword);
        // A 4,000,000-byte source keeps the job running long enough for the timer to fire during
        // it.
        QByteArray big(4'000'000, 'k');
        WriteFile(start_->path(), QStringLiteral("big.bin"), big);
        Start();
        // The seal cost is set through Commands before the job starts.
        app_->Commands().SetSealCost(2, 16 * 1024);
        FrmCipher& w = app_->Window();
        Control<QRadioButton>(w, "Option1", level)->click();
        QVERIFY(w.SelectFile(start_->filePath(QStringLiteral("big.bin"))));
        bool quitAskedDuringJob = false;
        // The timer fires 10 ms later, while the click's job runs and processes events. Closing
        // the taskbar then must not shut down yet, so ShutdownDone is still 0.
        QTimer::singleShot(10, this, [&] {
            quitAskedDuringJob = app_->Commands().JobRunning();
            app_->Taskbar().close(); // closing from the taskbar
            QCOMPARE(app_->State().ShutdownDone, qint16(0));
        });
        QTest::mouseClick(Control<QPushButton>(w, "cmdGO"), Qt::LeftButton);

        QVERIFY(quitAskedDuringJob);
        // The quit is carried out once the job has ended.
        QCOMPARE(app_->State().ShutdownDone, qint16(1));
        QStringList outputs = QDir(start_->path()).entryList(QDir::Files);
        outputs.removeAll(QStringLiteral("big.bin"));
        // Exactly one output file sits beside the source.
        QCOMPARE(outputs.size(), 1);
        // A sealed output is the source's size and a header and a tag per chunk more.
        const qint64 size = QFileInfo(start_->filePath(outputs.first())).size();
        // At index 2 the output is exactly the source's size, while at index 3 it is larger.
        QVERIFY2(level == 2 ? size == big.size() : size > big.size(), qPrintable(QString::number(size)));
        QVERIFY(Control<QTextEdit>(w, "rtxStruct")->toPlainText().contains(QStringLiteral("was already Encrypted.")));
    }

private:
    // Creates the application and starts it on the test's own start folder.
    void Start()
    {
        app_ = std::make_unique<Application>();
        app_->Start(start_->path());
    }

    std::unique_ptr<AppFixture> fixture_;
    std::unique_ptr<QTemporaryDir> start_;
    std::unique_ptr<Application> app_;
};

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
