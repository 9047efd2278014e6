// Paths handed to the main window from outside: opened from the command line or a later launch, and
// dropped from a file manager.
#include "app_test_support.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace keytwine;
using test::Control;

// Each test gets a fresh fixture, temporary folder and main window from init, and cleanup drops
// them again; the small helpers read back what the window shows through its named child controls,
// so the checks see only what a user would see.
class OpenPathTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AppFixture> fixture_;
    // Holds the files that init writes; Path joins a name onto it, so each row can name its file
    // without a folder.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FrmCipher> window_;
    // The folder init opens before any case runs; refused drops are checked to leave the shown
    // folder at this one.
    QString startFolder_;

    QString Path(const QString& name) const { return folder_->filePath(name); }
    // The tests expect an empty name here whenever nothing is selected, such as after a folder is
    // opened or a failed open.
    QString Listed() const { return Control<FileList>(*window_, "File1")->FileName(); }
    QString FolderShown() const { return Control<FolderList>(*window_, "Dir1")->Path(); }
    bool DecodeEnabled() const { return Control<QPushButton>(*window_, "cmdRead")->isEnabled(); }
    bool EncryptEnabled() const { return Control<QPushButton>(*window_, "cmdGO")->isEnabled(); }
    QString StatusLine() const { return Control<QLabel>(*window_, "Label12")->text(); }

    // A drop of urls onto the middle of the window, offering actions; true when the window took it.
    bool Drop(const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
    {
        // The data lives on the stack and both events point at it, so it must outlive both
        // sendEvent calls, which it does because sendEvent delivers at once.
        QMimeData data;
        data.setUrls(urls);
        // The centre of the window, so the events land on the window itself rather than at its
        // edge.
        const QPointF at(window_->width() / 2.0, window_->height() / 2.0);
        // The enter event comes first and the drop is sent only when it is accepted, as in a real
        // drag.
        QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        if (!enter.isAccepted())
            return false;
        // A move would let the source delete what it handed over.
        if (enter.dropAction() == Qt::MoveAction)
            return false;
        // The same point and data as the enter event, so the window sees one consistent drag.
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &drop);
        // Lets any work queued by the drop run before the caller checks the window.
        QCoreApplication::processEvents();
        // An accepted drop that still asked for a move counts as refused, for the same reason as
        // the check on the enter event.
        return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
    }

private slots:
    // Every case starts from the same folder: a plain file, two files with encrypted extensions, a
    // dot-prefixed file and a subfolder with its own file.
    void init()
    {
        fixture_ = std::make_unique<test::AppFixture>();
        folder_ = std::make_unique<QTemporaryDir>();
        test::WriteFile(folder_->path(), QStringLiteral("plain.txt"), QByteArray("0123456789"));
        test::WriteFile(folder_->path(), QStringLiteral("mid.KT2"), QByteArray(20, '\x11'));
        test::WriteFile(folder_->path(), QStringLiteral("low.KTF"), QByteArray(20, '\x22'));
        // The dot-prefixed name is the one the "not listed" row expects OpenPath to refuse.
        test::WriteFile(folder_->path(), QStringLiteral(".hidden.KT3"), QByteArray("x"));
        QDir(folder_->path()).mkdir(QStringLiteral("sub"));
        test::WriteFile(Path(QStringLiteral("sub")), QStringLiteral("inner.txt"), QByteArray("y"));
        // The window is built on the fixture's state, which every later check reads.
        window_ = std::make_unique<FrmCipher>(fixture_->state);
        window_->DispRst();
        // These cases start from level 3; opening a file of another level moves to it.
        Control<QRadioButton>(*window_, "Option1", 2)->click();
        window_->PassModeDisp();
        // The system temporary folder, not the test folder, so a successful open visibly changes
        // the shown folder.
        startFolder_ = QDir::tempPath();
        window_->OpenFolder(startFolder_);
    }
    // The window is reset first because it was built on fixture_->state; resetting the fixture
    // first would leave the window holding a destroyed state.
    void cleanup()
    {
        window_.reset();
        folder_.reset();
        fixture_.reset();
    }

    // The level follows an encrypted file's extension, so that its Decode is enabled; a plain file hidden
    // by the level's filter is shown by widening the filter.
    void openingAFileSelectsItAsAUserWould_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("narrowFilter");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("encrypted");
        // The window starts at ".KT3", so each row whose level is not ".KT3" proves that the level
        // followed the file.
        QTest::newRow("middle level") << "mid.KT2" << false << ".KT2" << true;
        QTest::newRow("low level, filter follows") << "low.KTF" << true << ".KTF" << true;
        QTest::newRow("plain file keeps the level") << "plain.txt" << false << ".KT3" << false;
        QTest::newRow("plain file under a narrow filter") << "plain.txt" << true << ".KT3" << false;
    }
    void openingAFileSelectsItAsAUserWould()
    {
        QFETCH(QString, name);
        QFETCH(bool, narrowFilter);
        QFETCH(QString, level);
        QFETCH(bool, encrypted);
        // The radio button is set and its handler is called directly, so the filter is narrowed
        // before OpenPath runs.
        if (narrowFilter) {
            Control<QRadioButton>(*window_, "optExt", 0)->setChecked(true);
            window_->OptExtClick(0);
        }
        QVERIFY(window_->OpenPath(Path(name)));
        // On failure the last message text is printed, which names what went wrong.
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(FolderShown(), folder_->path());
        QCOMPARE(Listed(), name);
        QCOMPARE(fixture_->state.SelectedPath, Path(name));
        QCOMPARE(fixture_->state.LevelExt, level);
        QCOMPARE(DecodeEnabled(), encrypted);
        QCOMPARE(EncryptEnabled(), !encrypted);
        // Text 360 is expected for an encrypted file and 361 for a plain one.
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(encrypted ? 360 : 361));
        QVERIFY(!Control<QLineEdit>(*window_, "txtSelectFile")->text().isEmpty());
        // The status text is chosen by the level: ".KT2" gives 356, ".KTF" gives 355 and anything
        // else gives 366; for example plain.txt keeps ".KT3" and so expects 366.
        QVERIFY(StatusLine().contains(LoadText(level == QStringLiteral(".KT2")   ? 356
                                               : level == QStringLiteral(".KTF") ? 355
                                                                                 : 366)));
    }

    // A folder is opened in the folder list with no file selected and no message.
    void openingAFolderOpensIt()
    {
        QVERIFY(window_->OpenPath(Path(QStringLiteral("sub"))));
        QCOMPARE(FolderShown(), Path(QStringLiteral("sub")));
        QCOMPARE(Listed(), QString());
        QVERIFY(fixture_->messages.Messages().isEmpty());
    }

    // Whatever cannot be opened is told with the path and the cause; the window stays as it was.
    void whatCannotBeOpenedIsToldAndChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cause");
        QTest::newRow("missing") << "gone.KT2" << 391;
        QTest::newRow("not listed") << ".hidden.KT3" << 394;
        // The FIFO is made in the test body, because init writes only regular files.
        QTest::newRow("neither file nor folder") << "pipe.KT2" << 393;
        QTest::newRow("unreadable") << "locked.KT2" << 392;
        // A name that is not UTF-8 (here Latin-1) reaches the window with its byte replaced.
        QTest::newRow("name not in UTF-8") << QString::fromUtf8("caf\xE9.KT2") << 384;
    }
    void whatCannotBeOpenedIsToldAndChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, cause);
        // mkfifo makes an entry that is neither a regular file nor a folder; a result of 0 means
        // it was created.
        if (name == QStringLiteral("pipe.KT2"))
            QCOMPARE(mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0);
        // The file is created through fopen with the raw 0xE9 byte, bypassing QString, so the name
        // on disk is not UTF-8 while the path that OpenPath receives carries the replacement
        // character instead.
        if (name.contains(QChar::ReplacementCharacter)) {
            const QByteArray bytes = QFile::encodeName(folder_->path()) + "/caf\xE9.KT2";
            FILE* file = std::fopen(bytes.constData(), "w");
            QVERIFY(file != nullptr);
            std::fclose(file);
        }
        // Only the owner's write bit is left, so opening for reading fails; root is skipped
        // because permission bits do not stop it.
        if (name == QStringLiteral("locked.KT2")) {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            test::WriteFile(folder_->path(), name, QByteArray("z"));
            QVERIFY(QFile::setPermissions(Path(name), QFileDevice::WriteOwner));
        }
        // Every row must fail the same way: a false return, exactly one message made of text 390
        // with the path and the cause text, title 129, and the level and selection left untouched.
        QVERIFY(!window_->OpenPath(Path(name)));
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        QCOMPARE(fixture_->messages.LastText(), LoadText(390).arg(Path(name), LoadText(cause)));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(129));
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT3"));
        QCOMPARE(Listed(), QString());
        QCOMPARE(fixture_->state.SelectedPath, QString());
    }

    // A single dropped file is opened and selected; a single dropped folder is opened.
    void droppingAFileOrFolderOpensIt()
    {
        QVERIFY(Drop({QUrl::fromLocalFile(Path(QStringLiteral("mid.KT2")))}));
        QCOMPARE(Listed(), QStringLiteral("mid.KT2"));
        QVERIFY(DecodeEnabled());
        QVERIFY(Drop({QUrl::fromLocalFile(Path(QStringLiteral("sub")))}));
        QCOMPARE(FolderShown(), Path(QStringLiteral("sub")));
    }

    // Several files: the first is selected and the status line says so until the next selection.
    void droppingSeveralFilesSelectsTheFirstAndSaysSo()
    {
        // The status line from before the drop, compared at the end to show that the level moved
        // to the dropped file's level.
        const QString summary = StatusLine();
        QVERIFY(Drop({QUrl::fromLocalFile(Path(QStringLiteral("low.KTF"))),
                      QUrl::fromLocalFile(Path(QStringLiteral("mid.KT2"))),
                      QUrl::fromLocalFile(Path(QStringLiteral("plain.txt")))}));
        QCOMPARE(Listed(), QStringLiteral("low.KTF"));
        // Text 395 takes the number of dropped paths, here 3.
        QCOMPARE(StatusLine(), LoadText(395).arg(3));
        // Selecting another file replaces the drop summary with the usual status text.
        Control<FileList>(*window_, "File1")->SelectName(QStringLiteral("plain.txt"));
        QVERIFY(StatusLine().startsWith(LoadText(357)));
        QVERIFY(StatusLine() != summary); // the level followed the dropped file
    }

    void dropsThatAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("jobRunning");
        QTest::newRow("during a job") << "mid.KT2" << int(Qt::CopyAction) << true;
        QTest::newRow("only a move offered") << "mid.KT2" << int(Qt::MoveAction) << false;
        QTest::newRow("not a local file") << "https://example.org/mid.KT2" << int(Qt::CopyAction) << false;
    }
    void dropsThatAreRefused()
    {
        QFETCH(QString, url);
        QFETCH(int, actions);
        QFETCH(bool, jobRunning);
        // Disabling the job controls stands for a running job; the drop must then be refused.
        if (jobRunning)
            window_->SetJobControlsEnabled(false);
        // A string with a colon is taken as a whole URL, here a remote one; anything else is taken
        // as a name in the test folder.
        const QUrl dropped = url.contains(QLatin1Char(':')) ? QUrl(url) : QUrl::fromLocalFile(Path(url));
        QVERIFY(!Drop({dropped}, Qt::DropActions(actions)));
        // A refused drop changes neither the shown folder nor the level.
        QCOMPARE(FolderShown(), startFolder_);
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT3"));
    }
};

QTEST_MAIN(OpenPathTest)
#include "open_path_test.moc"
