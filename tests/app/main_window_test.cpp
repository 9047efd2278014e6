// frmCipher: the selection chain, classification, preview, filter, level choice, window reset and the
// command-button rules.
#include "app_test_support.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "names.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace keytwine;
using test::Control;

namespace {

// Collects the text of every row of the list, top row first, so a test can compare the listing
// with an ordered name list.
QStringList ListedNames(const FileList* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    return names;
}

// Runs the engine's own naming rule on a name: returns the name it would give the file at the
// given level code and self-extracting choice, or an empty string when MakeCipherName refuses. The
// tests use it both forwards, to predict an output name, and backwards, to check that a predicted
// name maps onto the selected file.
QString EngineName(const QString& fileName, char level, bool selfExtracting)
{
    ktf::CipherName built;
    const QByteArray source = fileName.toLocal8Bit();
    // The platform rules and the kMaxPathBytes limit go in, so the result is bound by the same
    // length rule the engine applies to real paths.
    if (!ktf::MakeCipherName(ktf::PlatformNameRules(), source.constData(), level, selfExtracting, ktf::kMaxPathBytes,
                             built))
        return {};
    return QString::fromLocal8Bit(built.convertedName);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AppFixture> fixture_;
    // Replaced in each init; the previous directory is removed then, by QTemporaryDir's default
    // auto-removal.
    std::unique_ptr<QTemporaryDir> folder_;
    // Built over the fixture's state, so tests read that state to see what the window did.
    std::unique_ptr<FrmCipher> window_;

    // A width or left in twips as the window places it in pixels.
    int Px(int twips) const { return TwipsToPixels(twips, LogicalDpiOf(window_.get())); }

private slots:
    // QtTest runs this before every test function, and the data rows of a data-driven test each
    // get their own run.
    void init()
    {
        fixture_ = std::make_unique<test::AppFixture>();
        folder_ = std::make_unique<QTemporaryDir>();
        // Four files with known sizes: 10, 200, 1 and 0 bytes. The data rows below expect those
        // sizes in lvlCNV. The byte of plain.txt is '0' and that of secret.KT3 is 0xFF, which the
        // preview checks read back as "30" and "FF".
        test::WriteFile(folder_->path(), QStringLiteral("plain.txt"), QByteArray("0123456789"));
        test::WriteFile(folder_->path(), QStringLiteral("secret.KT3"), QByteArray(200, '\xFF'));
        test::WriteFile(folder_->path(), QStringLiteral("secret.KT2"), QByteArray("\x0A"));
        test::WriteFile(folder_->path(), QStringLiteral("out.KT3.exe"), QByteArray());
        // An empty subfolder, so that changing into it gives an empty file list.
        QDir(folder_->path()).mkdir(QStringLiteral("sub"));
        window_ = std::make_unique<FrmCipher>(fixture_->state);
        window_->DispRst();
        // After the window is reset, the temporary folder becomes the shown folder, so File1 lists
        // the four files.
        window_->OpenFolder(folder_->path());
        // These cases are of the scrambled levels, from level 3.
        Control<QRadioButton>(*window_, "Option1", 2)->click();
    }

    void cleanup()
    {
        // The window goes first, because it was built over the fixture's state and must not
        // outlive it.
        window_.reset();
        fixture_.reset();
    }

    // Each row gives a file, the Option1 index to click, the self-extracting box, and the kind and
    // size the window must show. Index 1 runs at .KT2 and index 2 at .KT3.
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
        // At .KT3, a file ending in .KT2 counts as plain; only the current level's extension marks
        // a file as encrypted.
        QTest::newRow("another level's extension") << "secret.KT2" << 2 << false << "Normal File"
                                                   << "1";
        // Its name carries the .KT3 extension and then .exe, and it is still classed as encrypted
        // even though it holds no bytes.
        QTest::newRow("self-extracting file") << "out.KT3.exe" << 2 << false << "Encrypted File"
                                              << "0";
    }
    void selectingAFileClassifiesItAndPredictsItsName()
    {
        QFETCH(QString, fileName);
        QFETCH(int, level);
        QFETCH(bool, selfExtracting);
        QFETCH(QString, kind);
        QFETCH(QString, size);
        Control<QRadioButton>(*window_, "Option1", level)->click();
        Control<QCheckBox>(*window_, "ckExt")->setChecked(selfExtracting);
        // SelectFile takes a full path and returns true only when the file ends up selected.
        QVERIFY(window_->SelectFile(folder_->filePath(fileName)));

        QCOMPARE(fixture_->state.SelectedPath, folder_->path() + '/' + fileName);
        QCOMPARE(Control<QLabel>(*window_, "lvlCNV")->text(), size);
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), kind);
        const bool encrypted = kind == QStringLiteral("Encrypted File");
        // Command-button rule: cmdGO, which encrypts, is enabled for a plain file, and cmdRead for
        // an encrypted one; never both for one classified file.
        QCOMPARE(Control<QPushButton>(*window_, "cmdGO")->isEnabled(), !encrypted);
        QCOMPARE(Control<QPushButton>(*window_, "cmdRead")->isEnabled(), encrypted);
        // The converted bar shows for an encrypted file and the source bar for a plain one.
        QCOMPARE(Control<QLabel>(*window_, "BarChg")->isHidden(), !encrypted);
        QCOMPARE(Control<QLabel>(*window_, "BarOrg")->isHidden(), encrypted);
        // Index 1 gives level code '2' and index 2 gives '3', the same index the radio button was
        // clicked with.
        const char levelCode = "F23"[level];
        const QString predicted = window_->OutputNameText();
        if (fileName.endsWith(QStringLiteral(".exe"))) {
            // A self-extracting file's name block gives the name; this one is too short to hold one.
            QVERIFY(predicted.isEmpty());
        } else if (encrypted) {
            // For an encrypted file the box shows the name it decodes to; running that name
            // forward through the engine must give back the encrypted file's own name.
            QCOMPARE(EngineName(predicted, levelCode, false), fileName);
        } else {
            QCOMPARE(predicted, EngineName(fileName, levelCode, selfExtracting));
            // The self-extracting row runs at index 1, so its prediction ends in .KT2.exe. The
            // other plain rows end in the level extension the state holds.
            QVERIFY(predicted.endsWith(selfExtracting ? QStringLiteral(".KT2.exe") : fixture_->state.LevelExt));
        }
        // None of the rows may raise a message box.
        QVERIFY(fixture_->messages.Messages().isEmpty());
    }

    void aLongPredictedNameShowsItsStart()
    {
        // Long enough that the name cannot fit in the box at its laid-out width.
        const QString name = QStringLiteral("Minutes of the orchard cooperative's spring meeting, all sections.txt");
        test::WriteFile(folder_->path(), name, QByteArray("x"));
        // Shown, so that the line edit has its real width and fontMetrics to compare against.
        window_->show();
        auto* box = Control<QLineEdit>(*window_, "txtSelectFile");
        // Once typed into, the box's cursor stands at the end of what it showed.
        box->setText(QStringLiteral("typed"));
        // The cursor is placed at the end first, so the check below proves that SelectFile moves
        // it back to the start.
        box->end(false);
        QVERIFY(window_->SelectFile(folder_->filePath(name)));
        QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) > box->width());
        // With the cursor at 0, the line edit scrolls to show the start of the name rather than
        // its tail.
        QCOMPARE(box->cursorPosition(), 0);
    }

    void clickingAnEntryWithTheMouseSelectsIt()
    {
        window_->show();
        // The item rectangles are valid only once the list has been laid out on screen, and the
        // click below depends on them.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* files = Control<FileList>(*window_, "File1");
        const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("plain.txt"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        const QRect entry = files->visualItemRect(found.first());
        // A real left click at the centre of the entry, through the viewport, takes the same
        // signal path as a user's click.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        // On failure, the text of the last message box is shown.
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(fixture_->state.SelectedPath, folder_->path() + QStringLiteral("/plain.txt"));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Normal File"));
    }

    void selectingAFileByItsPathOpensItsFolder()
    {
        // "sub" exists from init and starts empty; inner.txt holds 3 bytes, so the size label
        // should read "3".
        const QString sub = folder_->filePath(QStringLiteral("sub"));
        test::WriteFile(sub, QStringLiteral("inner.txt"), QByteArray("abc"));
        QVERIFY(window_->SelectFile(sub + QStringLiteral("/inner.txt")));
        // The folder list reports its path in native separators, while the selection paths use
        // forward slashes.
        QCOMPARE(Control<FolderList>(*window_, "Dir1")->Path(), QDir::toNativeSeparators(sub));
        QCOMPARE(window_->SelectedFileName(), QStringLiteral("inner.txt"));
        QCOMPARE(window_->SelectedFilePath(), sub + QStringLiteral("/inner.txt"));
        QCOMPARE(fixture_->state.SelectedPath, sub + QStringLiteral("/inner.txt"));
        QCOMPARE(Control<QLabel>(*window_, "lvlCNV")->text(), QStringLiteral("3"));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Normal File"));

        // A file written after the folder was opened is listed; one hidden by the filter, or missing, is not
        // selected.
        test::WriteFile(sub, QStringLiteral("later.KT3"), QByteArray("x"));
        // The folder was opened before later.KT3 was written, so SelectFile must see files that
        // are newer than the listing.
        QVERIFY(window_->SelectFile(sub + QStringLiteral("/later.KT3")));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Encrypted File"));
        // optExt index 0 is the level-extension filter, *.KT3 here. It hides inner.txt, so
        // selecting inner.txt by path must fail.
        Control<QRadioButton>(*window_, "optExt", 0)->click();
        QVERIFY(!window_->SelectFile(sub + QStringLiteral("/inner.txt")));
        // Selecting a missing file fails and leaves no file selected.
        QVERIFY(!window_->SelectFile(folder_->filePath(QStringLiteral("missing.KT3"))));
        QVERIFY(window_->SelectedFileName().isEmpty());
        // A folder that does not exist leaves the lists where they were.
        QVERIFY(!window_->SelectFile(folder_->filePath(QStringLiteral("gone/inner.txt"))));
        // The failed select into a missing folder leaves Dir1 on the temporary folder, not on
        // "gone".
        QCOMPARE(Control<FolderList>(*window_, "Dir1")->Path(), QDir::toNativeSeparators(folder_->path()));
        QVERIFY(fixture_->messages.Messages().isEmpty());
    }

    // A named pipe, or a link to one, in the shown folder is not listed; one swapped in for a listed file
    // after the listing is neither read nor classified, and selecting it does not wait for a writer.
    void pipesAreNeitherListedNorRead_data()
    {
        // True swaps in a symlink to a FIFO, false a FIFO itself; both must be refused in the same
        // way.
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("pipe") << false;
        QTest::newRow("link to a pipe") << true;
    }
    void pipesAreNeitherListedNorRead()
    {
        QFETCH(bool, throughLink);
        const QString pipe = folder_->filePath(QStringLiteral("pipe"));
        // Mode 0600 is enough for the writer thread below to open it from this process.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QFile::link(pipe, folder_->filePath(QStringLiteral("to-pipe.KT3"))));
        // A link to a regular file stays listed, so the listing filters on what a link points to
        // and not on whether it is a link.
        QVERIFY(
            QFile::link(folder_->filePath(QStringLiteral("plain.txt")), folder_->filePath(QStringLiteral("to-plain"))));
        // A real file is listed now; its entry stays in File1 after the file is swapped for a pipe
        // below.
        const QString late = test::WriteFile(folder_->path(), QStringLiteral("late.KT3"), QByteArray("x"));
        window_->OpenFolder(folder_->path());
        const QStringList listed = ListedNames(Control<FileList>(*window_, "File1"));
        QVERIFY2(!listed.contains(QStringLiteral("pipe")) && !listed.contains(QStringLiteral("to-pipe.KT3")) &&
                     listed.contains(QStringLiteral("to-plain")) && listed.contains(QStringLiteral("late.KT3")),
                 qPrintable(listed.join(QLatin1Char(' '))));

        // plain.txt is selected first, so the preview holds its byte as "30" and the final check
        // can tell that the refused pick left it alone.
        QVERIFY(window_->SelectFile(folder_->filePath(QStringLiteral("plain.txt"))));
        QVERIFY(QFile::remove(late));
        if (throughLink)
            QVERIFY(QFile::link(pipe, late));
        else
            QCOMPARE(mkfifo(QFile::encodeName(late).constData(), 0600), 0);
        // Should the selection open the pipe and wait, a writer comes after a while to end the wait.
        std::atomic<bool> selected{false};
        std::atomic<bool> rescued{false};
        std::thread writer([&] {
            // The thread waits up to 50 × 100 ms, five seconds, for the selection to return.
            for (int i = 0; i < 50 && !selected; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (selected)
                return;
            // A non-blocking open for writing succeeds on a FIFO only while something holds it
            // open for reading, so success here means the window opened the pipe and was stuck in
            // that open.
            const int fd = open(QFile::encodeName(late).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            rescued = fd >= 0;
            if (fd >= 0)
                close(fd);
        });
        // The entry is still in the list from the earlier listing, so SelectName finds it and
        // returns true; the classification below shows the pick was refused.
        QVERIFY(Control<FileList>(*window_, "File1")->SelectName(QStringLiteral("late.KT3")));
        selected = true;
        // Joined before the checks, so the thread never outlives the locals it captures by
        // reference.
        writer.join();
        QVERIFY(!rescued);
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Not Selected"));
        QVERIFY(Control<QLabel>(*window_, "lvlCNV")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(*window_, "txtSelectFile")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        QVERIFY(!Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        // The preview still shows the file selected before.
        QCOMPARE(Control<QLabel>(*window_, "Label1", 0)->text(), QStringLiteral("30"));
    }

    // A job as the window shows it, from its start through one report of the engine to its finish.
    void jobDisplay_data()
    {
        // The job kind is stored as an int so that the data table can hold it.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("converted"); // BarChg after the report at 50 %: left, 0, width, 0 in twips
        QTest::addColumn<QRect>("source");    // BarOrg likewise
        QTest::addColumn<QString>("caption");
        // At 50 % the two bars split 1815 twips starting at left 1080. For encrypt, BarChg covers
        // 1080 to 1988, which is 908 twips, and BarOrg covers the 907 twips after it; for decode
        // the order is swapped.
        QTest::newRow("encrypt") << int(JobKind::Encrypt) << QRect(1080, 0, 908, 0) << QRect(1988, 0, 907, 0)
                                 << "50% Encrypt";
        QTest::newRow("decode") << int(JobKind::Decode) << QRect(1987, 0, 908, 0) << QRect(1080, 0, 908, 0)
                                << "50% Decode";
    }
    void jobDisplay()
    {
        QFETCH(int, kind);
        QFETCH(QRect, converted);
        QFETCH(QRect, source);
        QFETCH(QString, caption);
        const auto job = static_cast<JobKind>(kind);
        const bool encrypt = job == JobKind::Encrypt;
        auto* barChg = Control<QLabel>(*window_, "BarChg");
        auto* barOrg = Control<QLabel>(*window_, "BarOrg");
        // The controls a running job must lock; the same nine are checked by
        // buttonStopAndActAndCraftMode.
        const QList<QWidget*> jobControls = test::Controls(
            *window_, {"cmdWay", "cmdPWDIN", "cmdGO", "cmdRead", "cmdQuit", "cmdConf", "Drive1", "Dir1", "File1"});
        QVERIFY(window_->SelectFile(
            folder_->filePath(encrypt ? QStringLiteral("plain.txt") : QStringLiteral("secret.KT3"))));

        // Starting a job disables every job control and shows the converted bar. It starts at 1
        // twip wide when encrypting and at the full 1815 when decoding; when decoding, the source
        // bar is hidden.
        window_->ShowJobStarted(job);
        for (QWidget* control : jobControls)
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!barChg->isHidden());
        QCOMPARE(barChg->width(), Px(encrypt ? 1 : 1815));
        if (!encrypt)
            QVERIFY(barOrg->isHidden());
        QVERIFY(!Control<QLabel>(*window_, "lblWork", 0)->isHidden() &&
                !Control<QLabel>(*window_, "lblWork", 1)->isHidden());

        // The report carries 50 and 1234. The window shows the 1234 as a byte count in lvlCNV, the
        // 50 as a percentage in lblFileKind, and the percentage with the job name in the title.
        window_->ShowJobProgress(job, {50, 1234});
        QCOMPARE(Control<QLabel>(*window_, "lvlCNV")->text(), QStringLiteral("1234bytes"));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("50%"));
        QCOMPARE(window_->windowTitle(), caption);
        // Positions are compared in pixels through Px, so the check holds at any logical DPI.
        QCOMPARE(QPair(barChg->x(), barChg->width()), QPair(Px(converted.left()), Px(converted.width())));
        QCOMPARE(QPair(barOrg->x(), barOrg->width()), QPair(Px(source.left()), Px(source.width())));
        QVERIFY(!barOrg->isHidden());
        // The working labels blink: lit, then dark as their background.
        const QColor lit(255, 128, 128);
        QCOMPARE(Control<QLabel>(*window_, "lblWork", 1)->palette().color(QPalette::WindowText), lit);
        // A second, identical report is enough to step the blink, so each report toggles the
        // working labels whether or not the progress changed.
        window_->ShowJobProgress(job, {50, 1234});
        QCOMPARE(Control<QLabel>(*window_, "lblWork", 0)->palette().color(QPalette::WindowText), QColor(64, 0, 64));

        // The finish string is not checked here; the test only checks that the window is restored.
        window_->ShowJobFinished(job, QStringLiteral("not listed"));
        for (QWidget* control : jobControls)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Not Selected"));
        // After encrypting, BarChg stays visible; after decoding it is hidden. BarOrg returns to
        // its full span of 1815 twips from 1080 in both cases.
        QCOMPARE(barChg->isHidden(), !encrypt);
        QCOMPARE(QPair(barOrg->x(), barOrg->width()), QPair(Px(1080), Px(1815)));
        QVERIFY(Control<QLabel>(*window_, "lblWork", 0)->isHidden() &&
                Control<QLabel>(*window_, "lblWork", 1)->isHidden());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Keytwine Ver1.30"));
    }

    void changingFolderResetsTheSelectionButKeepsThePreview()
    {
        // Selecting the encrypted file disables cmdGO and puts its 0xFF byte in the preview as
        // "FF".
        QVERIFY(Control<FileList>(*window_, "File1")->SelectName(QStringLiteral("secret.KT3")));
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        QCOMPARE(Control<QLabel>(*window_, "Label1", 0)->text(), QStringLiteral("FF"));

        // Moving Dir1 into the empty subfolder must carry File1 along with it.
        QVERIFY(Control<FolderList>(*window_, "Dir1")->SetPath(folder_->path() + QStringLiteral("/sub")));
        QCOMPARE(Control<FileList>(*window_, "File1")->Path(), Control<FolderList>(*window_, "Dir1")->Path());
        QVERIFY(Control<FileList>(*window_, "File1")->count() == 0);
        QVERIFY(Control<QLineEdit>(*window_, "txtSelectFile")->text().isEmpty());
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Not Selected"));
        // With nothing selected, both command buttons are enabled and both bars hidden, unlike the
        // one-sided rule that applies to a classified file.
        QVERIFY(Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        QVERIFY(Control<QLabel>(*window_, "BarChg")->isHidden());
        QVERIFY(Control<QLabel>(*window_, "BarOrg")->isHidden());
        // The preview is not cleared by a folder change.
        QCOMPARE(Control<QLabel>(*window_, "Label1", 0)->text(), QStringLiteral("FF"));
    }

    void changingDriveShowsItsRootFolder()
    {
        // Any path on a drive selects that drive.
        QVERIFY(Control<DriveList>(*window_, "Drive1")->SetDrive(folder_->path()));
        // Both sides are normalised because Drive() may carry native separators or a trailing
        // slash that Dir1's path lacks.
        QCOMPARE(QDir::fromNativeSeparators(Control<FolderList>(*window_, "Dir1")->Path()),
                 QDir::cleanPath(QDir::fromNativeSeparators(Control<DriveList>(*window_, "Drive1")->Drive())));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Not Selected"));
    }

    void driveHoldingAPathIsTheLongestMountPoint_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
        // Each row pairs a path with the mount point that must hold it, out of the root list
        // below.
        QTest::newRow("inside a mount") << "/home/user/file"
                                        << "/home";
        QTest::newRow("the mount itself") << "/home"
                                          << "/home";
        // Matching goes by whole path components: "/homework" shares its first five characters
        // with "/home" but falls back to "/".
        QTest::newRow("shared prefix only") << "/homework/x"
                                            << "/";
        // Both "/home" and "/home/user/media" hold this path; the longer one wins.
        QTest::newRow("nested mount") << "/home/user/media/disc/a"
                                      << "/home/user/media";
    }
    void driveHoldingAPathIsTheLongestMountPoint()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        // "/boot" holds none of the test paths; it is there so that a root which matches nothing
        // is passed over.
        const QStringList roots = {"/", "/home", "/home/user/media", "/boot"};
        // A pure function over the given roots, so no real mounts take part in this test.
        QCOMPARE(DriveList::RootHolding(roots, path), drive);
    }

    void folderListShowsAncestorsThenSubfolders()
    {
        // "Another" and "inner" are created under "sub". The expected order puts "Another" first.
        QDir(folder_->path()).mkpath(QStringLiteral("sub/inner"));
        QDir(folder_->path()).mkpath(QStringLiteral("sub/Another"));
        auto* folders = Control<FolderList>(*window_, "Dir1");
        QVERIFY(folders->SetPath(folder_->path() + QStringLiteral("/sub")));
        QStringList entries;
        for (int row = 0; row < folders->count(); ++row)
            entries.append(FolderList::EntryPath(folders->item(row)));
        QStringList expected;
        QDir up(folder_->path() + QStringLiteral("/sub"));
        // Builds the ancestor chain from the filesystem root down to "sub" by prepending each path
        // while cdUp succeeds. The two subfolders then follow, so "sub" sits at index size − 3.
        do {
            expected.prepend(up.absolutePath());
        } while (up.cdUp());
        expected.append(
            {folder_->path() + QStringLiteral("/sub/Another"), folder_->path() + QStringLiteral("/sub/inner")});
        QCOMPARE(entries, expected);

        // Each entry's icon stands indented with its name: one step further right for each level down the
        // tree, the subfolders one step below the current folder.
        // Wide enough that no name reaches the right edge, where the background is read.
        folders->resize(4000, folders->sizeHintForRow(0) * (folders->count() + 1));
        // With the selection cleared, no highlight changes the pixels that are compared.
        folders->clearSelection();
        const QImage shot = folders->grab().toImage();
        // Returns the x of the first pixel in the entry's row that differs from the colour near
        // its right edge, within a band from 3 pixels above to 3 below the centre line, or −1 if
        // the whole band matches.
        auto firstDrawnColumn = [&](int row) {
            // Item rectangles are in viewport coordinates and the grab is of the whole widget,
            // hence the translation.
            const QRect place = folders->visualItemRect(folders->item(row))
                                    .translated(folders->viewport()->mapTo(folders, QPoint(0, 0)));
            const int y = place.center().y();
            const QRgb background = shot.pixel(place.right() - 1, y);
            for (int x = place.left(); x < place.right(); ++x)
                for (int dy = -3; dy <= 3; ++dy)
                    if (shot.pixel(x, y + dy) != background)
                        return x;
            return -1;
        };
        QList<int> columns;
        for (int row = 0; row < folders->count(); ++row)
            columns.append(firstDrawnColumn(row));
        // For example, with ancestors /, /tmp, /tmp/x and /tmp/x/sub, expected has 6 entries and
        // current is 3, the row of "sub".
        const int current = static_cast<int>(expected.size()) - 3;
        // From the root down to the first subfolder, each row starts further right than the one
        // above it.
        for (int row = 1; row <= current + 1; ++row)
            QVERIFY2(columns[row] > columns[row - 1], qPrintable(QStringLiteral("columns %1").arg(columns[row])));
        // The last subfolder lines up with the first, since siblings share one indent.
        QCOMPARE(columns.last(), columns[current + 1]);

        // Activating an ancestor makes it the current folder and re-reads the files.
        QListWidgetItem* parentEntry = folders->item(static_cast<int>(expected.size()) - 4);
        // The signal is emitted directly, the same as a double-click or Enter on that row.
        emit folders->itemActivated(parentEntry);
        QCOMPARE(folders->Path(), folder_->path());
        QVERIFY(ListedNames(Control<FileList>(*window_, "File1")).contains(QStringLiteral("plain.txt")));
    }

    void filterAndLevelChoice()
    {
        // All four files are listed in sorted order, and the "sub" folder does not appear among
        // the files.
        QCOMPARE(ListedNames(Control<FileList>(*window_, "File1")),
                 QStringList({"out.KT3.exe", "plain.txt", "secret.KT2", "secret.KT3"}));
        Control<QRadioButton>(*window_, "optExt", 0)->click();
        QCOMPARE(Control<QRadioButton>(*window_, "optExt", 0)->text(), QStringLiteral("*.KT3"));
        // With the level filter on, only the file with the current level's extension is left.
        QCOMPARE(ListedNames(Control<FileList>(*window_, "File1")), QStringList({"secret.KT3"}));

        // The level choice re-applies the level filter and marks the settings for storing.
        Control<QRadioButton>(*window_, "Option1", 1)->click();
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT2"));
        QCOMPARE(Control<QRadioButton>(*window_, "optExt", 0)->text(), QStringLiteral("*.KT2"));
        QCOMPARE(ListedNames(Control<FileList>(*window_, "File1")), QStringList({"secret.KT2"}));
        // Set to 1 by the level change, so the settings are due to be stored.
        QCOMPARE(fixture_->state.SettingsPending, qint16(1));
        QCOMPARE(Control<QLabel>(*window_, "Label12")->text(),
                 QStringLiteral("Password :AUTO SAVE  /  Security Version :KT2(Higher)  /  Receiver :Windows"));

        Control<QRadioButton>(*window_, "Option1", 0)->click();
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KTF"));
        // None of the files ends in .KTF, so the level filter leaves the list empty.
        QVERIFY(ListedNames(Control<FileList>(*window_, "File1")).isEmpty());

        Control<QRadioButton>(*window_, "optExt", 1)->click();
        // optExt index 1 lists all four files again, whatever the level.
        QCOMPARE(Control<FileList>(*window_, "File1")->count(), 4);
    }

    void levelChoiceDoesNotReclassifyTheSelection()
    {
        QVERIFY(Control<FileList>(*window_, "File1")->SelectName(QStringLiteral("secret.KT3")));
        // A level change alone keeps the old classification; the checks below still show the .KT3
        // rule.
        Control<QRadioButton>(*window_, "Option1", 1)->click();
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Encrypted File"));
    }

    void clickingTheSelectedEntryAgainClassifiesItAtTheNewLevel()
    {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* files = Control<FileList>(*window_, "File1");
        // Counts every Click the file list emits, including the ones from the mouse clicks below.
        QSignalSpy clicks(files, &FileList::Click);
        // Assumes the name is listed; found.first() on an empty result would be undefined.
        auto clickEntry = [files](const char* name) {
            const QList<QListWidgetItem*> found = files->findItems(QString::fromLatin1(name), Qt::MatchExactly);
            QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier,
                              files->visualItemRect(found.first()).center());
        };
        // At the start level, .KT3, a .KT2 file is plain.
        clickEntry("secret.KT2");
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Normal File"));
        Control<QRadioButton>(*window_, "Option1", 1)->click();

        // This entry is already the current one, yet clicking it again classifies it anew at .KT2.
        clickEntry("secret.KT2");
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), QStringLiteral("Encrypted File"));
        // The box now predicts the name the .KT2 file decodes to.
        QCOMPARE(EngineName(window_->OutputNameText(), '2', false), QStringLiteral("secret.KT2"));
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        // Each click is one Click, whether it changes the selection or not.
        clickEntry("plain.txt");
        // Three clicks, one of them on the entry that was already selected, give three signals.
        QCOMPARE(clicks.count(), 3);
        QVERIFY(fixture_->messages.Messages().isEmpty());
    }

    void clickWithoutSelectionAsksForAFile()
    {
        // Text typed into the box, with no list entry selected, is not taken as a selection.
        Control<QLineEdit>(*window_, "txtSelectFile")->setText(QStringLiteral("typed"));
        // The click handler is called directly, with no row current.
        window_->File1Click();
        QCOMPARE(fixture_->messages.LastText(), QStringLiteral("Select File and push Button."));
        QCOMPARE(fixture_->messages.LastTitle(), QStringLiteral("Caution"));
        QVERIFY(Control<QLineEdit>(*window_, "txtSelectFile")->text().isEmpty());
        QVERIFY(Control<QLabel>(*window_, "lvlCNV")->text().isEmpty());
        QVERIFY(fixture_->state.SelectedPath.isEmpty());
    }

    void windowResetShowsPlaceholders()
    {
        QVERIFY(Control<FileList>(*window_, "File1")->SelectName(QStringLiteral("plain.txt")));
        // lblPlus is shown by hand so the reset can be seen hiding it.
        Control<QLabel>(*window_, "lblPlus")->show();
        // The controls are disabled first, so the check below proves DispRst re-enables the lists
        // and cmdQuit.
        window_->ButtonStop();
        window_->DispRst();
        QVERIFY(fixture_->state.SelectedPath.isEmpty());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Keytwine Ver1.30"));
        // The preview labels go back to their placeholders: "xx" for hex cells and "x" for
        // character cells.
        QCOMPARE(Control<QLabel>(*window_, "Label1", 0)->text(), QStringLiteral("xx"));
        QCOMPARE(Control<QLabel>(*window_, "lblASC", 0)->text(), QStringLiteral("x"));
        QVERIFY(Control<QLabel>(*window_, "lblPlus")->isHidden());
        for (QWidget* control : test::Controls(*window_, {"Drive1", "Dir1", "File1", "cmdQuit"}))
            QVERIFY(control->isEnabled());
    }

    // The commands show only when both the theory password and the keyword are set. The lock never
    // hides anything; it only disables the two key buttons.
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
        fixture_->state.TheoryPassword = theory;
        fixture_->state.EncryptionKeyword = keyword;
        fixture_->state.LockFlag = static_cast<qint16>(lock);
        // CraftMode hides the buttons first, so NormalMode must bring each one back rather than
        // find them already visible.
        window_->CraftMode();
        window_->NormalMode();
        QCOMPARE(Control<QPushButton>(*window_, "cmdGO")->isHidden(), !commandsShown);
        QCOMPARE(Control<QPushButton>(*window_, "cmdRead")->isHidden(), !commandsShown);
        for (QPushButton* key :
             {Control<QPushButton>(*window_, "cmdWay"), Control<QPushButton>(*window_, "cmdPWDIN")}) {
            // The two key buttons stay visible in every row; lock 1 greys them out and lock 0
            // enables them.
            QVERIFY(!key->isHidden());
            QCOMPARE(key->isEnabled(), lock == 0);
        }
        QVERIFY(!Control<QPushButton>(*window_, "cmdConf")->isHidden());
        QVERIFY(!Control<QPushButton>(*window_, "cmdMan")->isHidden());
    }

    void buttonStopAndActAndCraftMode()
    {
        // The nine controls that ButtonStop and ButtonAct switch together.
        const QList<QWidget*> nine = test::Controls(
            *window_, {"cmdWay", "cmdPWDIN", "cmdGO", "cmdRead", "cmdQuit", "cmdConf", "Drive1", "Dir1", "File1"});
        window_->ButtonStop();
        for (QWidget* control : nine)
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(Control<QLabel>(*window_, "Label12")->isHidden());
        // cmdMan stays enabled while everything else is stopped.
        QVERIFY(Control<QPushButton>(*window_, "cmdMan")->isEnabled());
        window_->ButtonAct();
        for (QWidget* control : nine)
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!Control<QLabel>(*window_, "Label12")->isHidden());

        // Craft mode hides the six command buttons, whatever ButtonAct left enabled, and leaves
        // cmdQuit.
        window_->CraftMode();
        for (QWidget* button :
             test::Controls(*window_, {"cmdConf", "cmdGO", "cmdMan", "cmdPWDIN", "cmdRead", "cmdWay"}))
            QVERIFY2(button->isHidden(), qPrintable(button->objectName()));
        QVERIFY(!Control<QPushButton>(*window_, "cmdQuit")->isHidden());
    }

    void controlsCarryTheirNames()
    {
        // Each name must be found through findChild; on failure, the message is the missing name.
        for (const char* name :
             {"cmdGO",     "cmdRead",   "cmdWay",     "cmdPWDIN",      "cmdConf",     "cmdMan",  "cmdQuit",
              "Drive1",    "Dir1",      "File1",      "txtSelectFile", "lblFileKind", "lvlCNV",  "BarChg",
              "BarOrg",    "Label1_0",  "Label1_159", "lblASC_0",      "lblASC_159",  "Label12", "rtxStruct",
              "optExt_0",  "Option1_2", "ckKeep",     "ckExt",         "chkErase",    "sldLock", "txtAuth_3",
              "lblWork_0", "lblWork_1", "lblName",    "Label8",        "imgPira"})
            QVERIFY2(window_->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
    }
};

// Builds the Qt application and runs every private slot as a test function, with init before and
// cleanup after each one.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
