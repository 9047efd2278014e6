// frmCipher: the selection chain, classification, preview, filter, level choice, window reset and the
// command-button rules.
#include "app_test_support.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "names.h"
#include "preview/preview_grid.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace keytwine;

namespace {

QStringList ListedNames(const FileList* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    return names;
}

QString EngineName(const QString& fileName, char level, bool selfExtracting)
{
    ktf::CipherName built;
    const QByteArray source = fileName.toLocal8Bit();
    if (!ktf::MakeCipherName(ktf::PlatformNameRules(), source.constData(), level, selfExtracting, ktf::kMaxPathBytes,
                             built))
        return {};
    return QString::fromLocal8Bit(built.convertedName);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ScopedConfigHome> config_;
    std::unique_ptr<test::MessageRecorder> messages_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FrmCipher> window_;

private slots:
    void initTestCase() { SetLanguage(Language::English); }

    void init()
    {
        AppState() = ApplicationState{};
        config_ = std::make_unique<test::ScopedConfigHome>();
        messages_ = std::make_unique<test::MessageRecorder>();
        folder_ = std::make_unique<QTemporaryDir>();
        test::WriteFile(folder_->path(), QStringLiteral("plain.txt"), QByteArray("0123456789"));
        test::WriteFile(folder_->path(), QStringLiteral("secret.KT3"), QByteArray(200, '\xFF'));
        test::WriteFile(folder_->path(), QStringLiteral("secret.KT2"), QByteArray("\x0A"));
        test::WriteFile(folder_->path(), QStringLiteral("out.KT3.exe"), QByteArray());
        QDir(folder_->path()).mkdir(QStringLiteral("sub"));
        window_ = std::make_unique<FrmCipher>();
        window_->DispRst();
        window_->Dir1()->SetPath(folder_->path());
    }

    void cleanup()
    {
        window_.reset();
        messages_.reset();
        config_.reset();
    }

    void selectingAFileClassifiesItAndPredictsItsName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("selfExtracting");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("size");
        QTest::newRow("plain file, middle level") << "plain.txt" << 1 << false << "Normal File"
                                                  << "10";
        QTest::newRow("plain file, self-extracting") << "plain.txt" << 1 << true << "Normal File"
                                                     << "10";
        QTest::newRow("level's extension") << "secret.KT3" << 2 << false << "Encrypted File"
                                           << "200";
        QTest::newRow("another level's extension") << "secret.KT2" << 2 << false << "Normal File"
                                                   << "1";
        QTest::newRow("self-extracting output") << "out.KT3.exe" << 2 << false << "Normal File"
                                                << "0";
    }
    void selectingAFileClassifiesItAndPredictsItsName()
    {
        QFETCH(QString, fileName);
        QFETCH(int, level);
        QFETCH(bool, selfExtracting);
        QFETCH(QString, kind);
        QFETCH(QString, size);
        window_->Option1(level)->click();
        window_->ckExt()->setChecked(selfExtracting);
        QVERIFY(window_->File1()->SelectName(fileName));

        QCOMPARE(AppState().SelectedPath, folder_->path() + '/' + fileName);
        QCOMPARE(window_->lvlCNV()->text(), size);
        QCOMPARE(window_->lblFileKind()->text(), kind);
        const bool encrypted = kind == QStringLiteral("Encrypted File");
        QCOMPARE(window_->cmdGO()->isEnabled(), !encrypted);
        QCOMPARE(window_->cmdRead()->isEnabled(), encrypted);
        QCOMPARE(window_->BarChg()->isHidden(), !encrypted);
        QCOMPARE(window_->BarOrg()->isHidden(), encrypted);
        const char levelCode = "F23"[level];
        if (encrypted) {
            QCOMPARE(EngineName(window_->txtSelectFile()->text(), levelCode, false), fileName);
        } else {
            QCOMPARE(window_->txtSelectFile()->text(), EngineName(fileName, levelCode, selfExtracting));
            QVERIFY(window_->txtSelectFile()->text().endsWith(selfExtracting ? QStringLiteral(".KT2.exe")
                                                                             : AppState().LevelExt));
        }
        QVERIFY(messages_->Messages().isEmpty());
    }

    void clickingAnEntryWithTheMouseSelectsIt()
    {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QList<QListWidgetItem*> found =
            window_->File1()->findItems(QStringLiteral("plain.txt"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QRect entry = window_->File1()->visualItemRect(found.first());
        QTest::mouseClick(window_->File1()->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        QVERIFY2(messages_->Messages().isEmpty(), qPrintable(messages_->LastText()));
        QCOMPARE(AppState().SelectedPath, folder_->path() + QStringLiteral("/plain.txt"));
        QCOMPARE(window_->lblFileKind()->text(), QStringLiteral("Normal File"));
    }

    void changingFolderResetsTheSelectionButKeepsThePreview()
    {
        QVERIFY(window_->File1()->SelectName(QStringLiteral("secret.KT3")));
        QVERIFY(!window_->cmdGO()->isEnabled());
        QCOMPARE(window_->Preview().HexCell(0)->text(), QStringLiteral("FF"));

        QVERIFY(window_->Dir1()->SetPath(folder_->path() + QStringLiteral("/sub")));
        QCOMPARE(window_->File1()->Path(), window_->Dir1()->Path());
        QVERIFY(window_->File1()->count() == 0);
        QVERIFY(window_->txtSelectFile()->text().isEmpty());
        QCOMPARE(window_->lblFileKind()->text(), QStringLiteral("Not Selected"));
        QVERIFY(window_->cmdGO()->isEnabled());
        QVERIFY(window_->cmdRead()->isEnabled());
        QVERIFY(window_->BarChg()->isHidden());
        QVERIFY(window_->BarOrg()->isHidden());
        QCOMPARE(window_->Preview().HexCell(0)->text(), QStringLiteral("FF"));
    }

    void changingDriveShowsItsRootFolder()
    {
        QVERIFY(window_->Drive1()->SetDrive(folder_->path()));
        QCOMPARE(QDir::fromNativeSeparators(window_->Dir1()->Path()),
                 QDir::cleanPath(QDir::fromNativeSeparators(window_->Drive1()->Drive())));
        QCOMPARE(window_->lblFileKind()->text(), QStringLiteral("Not Selected"));
    }

    void driveHoldingAPathIsTheLongestMountPoint_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
        QTest::newRow("inside a mount") << "/home/user/file"
                                        << "/home";
        QTest::newRow("the mount itself") << "/home"
                                          << "/home";
        QTest::newRow("shared prefix only") << "/homework/x"
                                            << "/";
        QTest::newRow("nested mount") << "/home/user/media/disc/a"
                                      << "/home/user/media";
    }
    void driveHoldingAPathIsTheLongestMountPoint()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        const QStringList roots = {"/", "/home", "/home/user/media", "/boot"};
        QCOMPARE(DriveList::RootHolding(roots, path), drive);
    }

    void folderListShowsAncestorsThenSubfolders()
    {
        QDir(folder_->path()).mkpath(QStringLiteral("sub/inner"));
        QDir(folder_->path()).mkpath(QStringLiteral("sub/Another"));
        QVERIFY(window_->Dir1()->SetPath(folder_->path() + QStringLiteral("/sub")));
        QStringList entries;
        for (int row = 0; row < window_->Dir1()->count(); ++row)
            entries.append(FolderList::EntryPath(window_->Dir1()->item(row)));
        QStringList expected;
        QDir up(folder_->path() + QStringLiteral("/sub"));
        do {
            expected.prepend(up.absolutePath());
        } while (up.cdUp());
        expected.append(
            {folder_->path() + QStringLiteral("/sub/Another"), folder_->path() + QStringLiteral("/sub/inner")});
        QCOMPARE(entries, expected);

        // Activating an ancestor makes it the current folder and re-reads the files.
        QListWidgetItem* parentEntry = window_->Dir1()->item(static_cast<int>(expected.size()) - 4);
        emit window_->Dir1()->itemActivated(parentEntry);
        QCOMPARE(window_->Dir1()->Path(), folder_->path());
        QVERIFY(ListedNames(window_->File1()).contains(QStringLiteral("plain.txt")));
    }

    void filterAndLevelChoice()
    {
        QCOMPARE(ListedNames(window_->File1()), QStringList({"out.KT3.exe", "plain.txt", "secret.KT2", "secret.KT3"}));
        window_->optExt(0)->click();
        QCOMPARE(window_->optExt(0)->text(), QStringLiteral("*.KT3"));
        QCOMPARE(ListedNames(window_->File1()), QStringList({"secret.KT3"}));

        // The level choice re-applies the level filter and marks the settings for storing.
        window_->Option1(1)->click();
        QCOMPARE(AppState().LevelExt, QStringLiteral(".KT2"));
        QCOMPARE(window_->optExt(0)->text(), QStringLiteral("*.KT2"));
        QCOMPARE(ListedNames(window_->File1()), QStringList({"secret.KT2"}));
        QCOMPARE(AppState().SettingsPending, qint16(1));
        QCOMPARE(window_->Label12()->text(), QStringLiteral("Password :AUTO SAVE  /  Security Version :KT2(Higher)"));

        window_->Option1(0)->click();
        QCOMPARE(AppState().LevelExt, QStringLiteral(".KTF"));
        QVERIFY(ListedNames(window_->File1()).isEmpty());

        window_->optExt(1)->click();
        QCOMPARE(window_->File1()->count(), 4);
    }

    void levelChoiceDoesNotReclassifyTheSelection()
    {
        QVERIFY(window_->File1()->SelectName(QStringLiteral("secret.KT3")));
        window_->Option1(1)->click();
        QVERIFY(!window_->cmdGO()->isEnabled());
        QVERIFY(window_->cmdRead()->isEnabled());
        QCOMPARE(window_->lblFileKind()->text(), QStringLiteral("Encrypted File"));
    }

    void clickWithoutSelectionAsksForAFile()
    {
        window_->txtSelectFile()->setText(QStringLiteral("typed"));
        window_->File1Click();
        QCOMPARE(messages_->LastText(), QStringLiteral("Select File and push Button."));
        QCOMPARE(messages_->LastTitle(), QStringLiteral("Caution"));
        QVERIFY(window_->txtSelectFile()->text().isEmpty());
        QVERIFY(window_->lvlCNV()->text().isEmpty());
        QVERIFY(AppState().SelectedPath.isEmpty());
    }

    void windowResetShowsPlaceholders()
    {
        QVERIFY(window_->File1()->SelectName(QStringLiteral("plain.txt")));
        window_->lblPlus()->show();
        window_->ButtonStop();
        window_->DispRst();
        QVERIFY(AppState().SelectedPath.isEmpty());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Keytwine Ver1.30"));
        QCOMPARE(window_->Preview().HexCell(0)->text(), QStringLiteral("xx"));
        QCOMPARE(window_->Preview().CharCell(0)->text(), QStringLiteral("x"));
        QVERIFY(window_->lblPlus()->isHidden());
        for (QWidget* control :
             std::initializer_list<QWidget*>{window_->Drive1(), window_->Dir1(), window_->File1(), window_->cmdQuit()})
            QVERIFY(control->isEnabled());
    }

    void normalModeFollowsTheKeysAndTheLock_data()
    {
        QTest::addColumn<QString>("theory");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("lock");
        QTest::addColumn<bool>("commandsShown");
        QTest::newRow("no keys") << ""
                                 << "" << 0 << false;
        QTest::newRow("theory password only") << "abc"
                                              << "" << 0 << false;
        QTest::newRow("keyword only") << ""
                                      << "kw" << 0 << false;
        QTest::newRow("both keys") << "abc"
                                   << "kw" << 0 << true;
        QTest::newRow("both keys, locked") << "abc"
                                           << "kw" << 1 << true;
        QTest::newRow("no keys, locked") << ""
                                         << "" << 1 << false;
    }
    void normalModeFollowsTheKeysAndTheLock()
    {
        QFETCH(QString, theory);
        QFETCH(QString, keyword);
        QFETCH(int, lock);
        QFETCH(bool, commandsShown);
        AppState().TheoryPassword = theory;
        AppState().EncryptionKeyword = keyword;
        AppState().LockFlag = static_cast<qint16>(lock);
        window_->CraftMode();
        window_->NormalMode();
        QCOMPARE(window_->cmdGO()->isHidden(), !commandsShown);
        QCOMPARE(window_->cmdRead()->isHidden(), !commandsShown);
        for (QPushButton* key : {window_->cmdWay(), window_->cmdPWDIN()}) {
            QVERIFY(!key->isHidden());
            QCOMPARE(key->isEnabled(), lock == 0);
        }
        QVERIFY(!window_->cmdConf()->isHidden());
        QVERIFY(!window_->cmdMan()->isHidden());
    }

    void buttonStopAndActAndCraftMode()
    {
        const QList<QWidget*> nine = {window_->cmdWay(),  window_->cmdPWDIN(), window_->cmdGO(),
                                      window_->cmdRead(), window_->cmdQuit(),  window_->cmdConf(),
                                      window_->Drive1(),  window_->Dir1(),     window_->File1()};
        window_->ButtonStop();
        for (QWidget* control : nine)
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(window_->Label12()->isHidden());
        QVERIFY(window_->cmdMan()->isEnabled());
        window_->ButtonAct();
        for (QWidget* control : nine)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!window_->Label12()->isHidden());

        window_->CraftMode();
        for (QPushButton* button : {window_->cmdConf(), window_->cmdGO(), window_->cmdMan(), window_->cmdPWDIN(),
                                    window_->cmdRead(), window_->cmdWay()})
            QVERIFY2(button->isHidden(), qPrintable(button->objectName()));
        QVERIFY(!window_->cmdQuit()->isHidden());
    }

    void controlsCarryTheirNames()
    {
        for (const char* name :
             {"cmdGO",     "cmdRead",   "cmdWay",     "cmdPWDIN",      "cmdConf",     "cmdMan",  "cmdQuit",
              "Drive1",    "Dir1",      "File1",      "txtSelectFile", "lblFileKind", "lvlCNV",  "BarChg",
              "BarOrg",    "Label1_0",  "Label1_159", "lblASC_0",      "lblASC_159",  "Label12", "rtxStruct",
              "optExt_0",  "Option1_2", "ckKeep",     "ckExt",         "chkErase",    "sldLock", "txtAuth_3",
              "lblWork_0", "lblWork_1", "lblName",    "Label8",        "imgPira"})
            QVERIFY2(window_->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
