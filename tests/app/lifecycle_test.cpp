// Start-up and shutdown of the whole application over prepared stores: stored keys, settings, code and
// folder memory; what shutdown keeps or removes; the taskbar window; a quit during a job.
#include "app_test_support.h"
#include "stores_fixture.h"
#include "window_fixture.h"

#include "commands/cipher_commands.h"
#include "credits/credits.h"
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
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace keytwine;
using namespace keytwine::test;

namespace {

const QString kTheory = QStringLiteral("tw1ne");
const QString kKeyword = QStringLiteral("orchard42");

bool TheoryRecordStored()
{
    bool readable = false;
    ReadTheoryRecord(&readable);
    return readable;
}

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        AppState() = ApplicationState{};
        SetLanguage(Language::English);
        config_ = std::make_unique<ScopedConfigHome>();
        messages_ = std::make_unique<MessageRecorder>();
        start_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        app_.reset();
        start_.reset();
        messages_.reset();
        config_.reset();
    }

    void firstStartWithNothingStored()
    {
        Start();
        QCOMPARE(messages_->Messages().size(), 1);
        QCOMPARE(messages_->LastText(), LoadText(153));
        QCOMPARE(messages_->LastTitle(), LoadText(137));
        FrmCipher& w = app_->Window();
        QVERIFY(w.isVisible());
        QVERIFY(w.cmdGO()->isHidden());
        QVERIFY(w.cmdRead()->isHidden());
        QVERIFY(!w.chkUser()->isChecked());
        QCOMPARE(w.lblName()->text(), LoadText(155));
        QCOMPARE(w.Label8()->text(), QStringLiteral("Keytwine"));
        QCOMPARE(w.lblFileKind()->text(), LoadText(359));
        QCOMPARE(w.Dir1()->Path(), start_->path());
        QCOMPARE(AppState().ManualPage, QStringLiteral("Intro_e.htm"));
        QCOMPARE(AppState().AuthState, qint16(-1));
        QCOMPARE(AppState().SettingsPending, qint16(0));
        QCOMPARE(app_->Taskbar().windowTitle(), QStringLiteral("Keytwine Ver1.30"));
        QVERIFY(app_->Taskbar().MainWindowShown());
    }

    void japaneseInterfaceGivesJapaneseCaptions()
    {
        SetLanguage(Language::Japanese);
        Start();
        FrmCipher& w = app_->Window();
        QCOMPARE(messages_->LastText(), QStringLiteral("暗号化方式パスワードが未入力です。入力してください。"));
        QCOMPARE(w.cmdGO()->text(), QStringLiteral("暗号化"));
        QCOMPARE(w.cmdQuit()->text(), QStringLiteral("終了"));
        QCOMPARE(w.chkUser()->text(), QStringLiteral("ユーザ制限パスワード"));
        QCOMPARE(app_->CreditsCorner().Label6()->text(), QStringLiteral("製作："));
        QCOMPARE(w.lblName()->text(), LoadText(155, Language::Japanese));
        QCOMPARE(AppState().ManualPage, QStringLiteral("Intro_j.htm"));
        QCOMPARE(w.lblFileKind()->text(), QStringLiteral("Not Selected"));
    }

    void startWithStoredKeysCodeAndFolderMemory()
    {
        QTemporaryDir remembered;
        StoreKeys(kTheory, kKeyword);
        StoreSettings({QStringLiteral("2468"), true, 1});
        StoreFolderMemory(remembered.path());
        TypeIntoAuthenticationDialogSoon(QStringLiteral("2468"));
        Start();

        QVERIFY2(messages_->Messages().isEmpty(), qPrintable(messages_->LastText()));
        FrmCipher& w = app_->Window();
        QCOMPARE(AppState().TheoryPassword, kTheory);
        QCOMPARE(AppState().EncryptionKeyword, kKeyword);
        QVERIFY(!w.cmdGO()->isHidden());
        QVERIFY(!w.cmdRead()->isHidden());
        QVERIFY(!w.cmdWay()->isEnabled()); // the stored lock
        QVERIFY(w.chkUser()->isChecked());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.txtAuth(i)->text(), QString(QLatin1Char("2468"[i])));
        QCOMPARE(AppState().AuthState, qint16(-1));
        QCOMPARE(w.Dir1()->Path(), remembered.path());
    }

    void aCodeThatIsNotFourDigitsIsNotAskedFor()
    {
        StoreSettings({QStringLiteral("246"), true, 0});
        Start(); // no dialog: a dialog would wait here for keys nobody types
        QVERIFY(AppState().AuthCode.isEmpty());
        QVERIFY(!app_->Window().chkUser()->isChecked());
    }

    void shutdownKeepingThePasswords()
    {
        StoreKeys(kTheory, kKeyword);
        Start();
        QVERIFY(StoredSettingsRecord().isEmpty());
        app_->Window().cmdQuit()->click();

        QCOMPARE(AppState().ShutdownDone, qint16(1));
        QVERIFY(QFile::exists(KeywordFilePath()));
        QVERIFY(TheoryRecordStored());
        QVERIFY(StoredSettingsRecord().isEmpty()); // nothing changed, nothing stored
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
        QTest::mouseClick(app_->Window().ckKeep(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!app_->Window().ckKeep()->isChecked());
        app_->Quit();

        QVERIFY(!QFile::exists(KeywordFilePath()));
        QVERIFY(!TheoryRecordStored());
        const QString record = StoredSettingsRecord();
        QVERIFY2(record.contains(QStringLiteral("KEEP:x/")) && record.contains(QStringLiteral("LOCK:0")),
                 qPrintable(record));

        // The next start has no keys and says so.
        app_.reset();
        AppState() = ApplicationState{};
        messages_->Clear();
        Start();
        QCOMPARE(messages_->LastText(), LoadText(153));
        QVERIFY(AppState().TheoryPassword.isEmpty());
    }

    void shutdownRemindsOfTheCode()
    {
        StoreSettings({QStringLiteral("1357"), true, 0});
        TypeIntoAuthenticationDialogSoon(QStringLiteral("1357"));
        Start();
        messages_->Clear();
        app_->Quit();
        app_->Quit(); // a second quit does nothing
        QCOMPARE(messages_->Messages().size(), 1);
        QCOMPARE(messages_->LastText(), LoadText(344) + QStringLiteral("1357") + LoadText(345));
    }

    void taskbarWindowShowsAndHidesTheMainWindow()
    {
        Start();
        FrmCipher& w = app_->Window();
        QTest::mouseClick(app_->CreditsCorner().Image2(0), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        app_->Taskbar().ToggleMainWindow();
        QVERIFY(w.isVisible());
        app_->Taskbar().ToggleMainWindow();
        QVERIFY(!w.isVisible());

        // Closing the taskbar window ends the program through the shutdown sequence.
        app_->Taskbar().close();
        QCOMPARE(AppState().ShutdownDone, qint16(1));
        QVERIFY(QFile::exists(FolderMemoryPath()));
    }

    void quitDuringAJobWaitsForItsEnd()
    {
        StoreKeys(kTheory, kKeyword);
        QByteArray big(4'000'000, 'k');
        WriteFile(start_->path(), QStringLiteral("big.bin"), big);
        Start();
        FrmCipher& w = app_->Window();
        QVERIFY(SelectFile(w, QStringLiteral("big.bin")));
        const QString output = start_->filePath(w.txtSelectFile()->text());
        bool quitAskedDuringJob = false;
        QTimer::singleShot(10, this, [&] {
            quitAskedDuringJob = app_->Commands().JobRunning();
            app_->Taskbar().close(); // closing from the taskbar
            QCOMPARE(AppState().ShutdownDone, qint16(0));
        });
        QTest::mouseClick(w.cmdGO(), Qt::LeftButton);

        QVERIFY(quitAskedDuringJob);
        QCOMPARE(AppState().ShutdownDone, qint16(1));
        QCOMPARE(QFileInfo(output).size(), big.size());
        QVERIFY(w.rtxStruct()->toPlainText().contains(QStringLiteral("was already Encrypted.")));
    }

private:
    void Start()
    {
        app_ = std::make_unique<Application>();
        app_->Start(start_->path());
    }

    std::unique_ptr<ScopedConfigHome> config_;
    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<QTemporaryDir> start_;
    std::unique_ptr<Application> app_;
};

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
