// The Encrypt and Decode commands on the main window, with the real engine: outputs, their selection,
// the log, refusals and the engine's failure results.
#include "app_test_support.h"
#include "window_fixture.h"

#include "commands/cipher_commands.h"
#include "lifecycle/taskbar_proxy.h"
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "mainwindow/selection.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

using namespace keytwine;
using namespace keytwine::test;

namespace {

// Registered through the forms in init; EncryptWithEngine uses the same keys, so its output can be
// compared with the window's.
const QString kTheory = QStringLiteral("tw1ne");
const QString kKeyword = QStringLiteral("orchard42");

// Points an environment variable elsewhere for the lifetime of the object.
class ScopedVariable {
public:
    // The old value is read before it is replaced so the destructor can put it back.
    ScopedVariable(const char* name, const QString& value) : name_(name), previous_(qgetenv(name))
    {
        // encodeName gives the value in the file-name encoding the program's paths use.
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable() { qputenv(name_, previous_); }
    // Copying is deleted so that only one object restores the variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Not owned; the callers pass string literals.
    const char* name_;
    QByteArray previous_;
};

QByteArray SampleBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    return bytes;
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT

    QString Log() const { return Control<QTextEdit>(*window_, "rtxStruct")->toPlainText(); }

private slots:
    void init()
    {
        // Built in dependency order: the state first, then the folder, the window over the state,
        // and the commands over both.
        fixture_ = std::make_unique<AppFixture>();
        folder_ = std::make_unique<QTemporaryDir>();
        window_ = std::make_unique<FrmCipher>(fixture_->state);
        commands_ = new CipherCommands(*window_, fixture_->state);
        window_->DispRst();
        // Keys are entered through the forms, then checked to have reached the state.
        RegisterKeysThroughForms(*window_, fixture_->state, kTheory, kKeyword);
        QCOMPARE(fixture_->state.TheoryPassword, kTheory);
        QCOMPARE(fixture_->state.EncryptionKeyword, kKeyword);
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isHidden());
        // Registration may leave messages, so counting starts from zero for each test.
        fixture_->messages.Clear();
        window_->OpenFolder(folder_->path());
        // These cases are of the scrambled levels; the sealed level has tests of its own.
        Control<QRadioButton>(*window_, "Option1", 2)->setChecked(true);
        // The click handler is also called directly, so the level's settings, such as LevelExt,
        // follow the radio button.
        window_->Option1Click(2);
    }

    void cleanup()
    {
        // The window goes first because it holds the state that the fixture owns.
        window_.reset();
        folder_.reset();
        fixture_.reset();
        // The current directory is put back in case the test left it inside the removed folder.
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    }

    void encryptThenDecodeRestoresTheFile_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("size");
        QTest::newRow("low") << 0 << 4000;
        QTest::newRow("middle") << 1 << 123457;
        // Level 2 with 250001 bytes spans several slices; the empty file checks the zero-length
        // case.
        QTest::newRow("high, several slices") << 2 << 250001;
        QTest::newRow("empty file") << 2 << 0;
    }

    void encryptThenDecodeRestoresTheFile()
    {
        QFETCH(int, level);
        QFETCH(int, size);
        Control<QRadioButton>(*window_, "Option1", level)->setChecked(true);
        window_->Option1Click(level);
        const QString levelExt = fixture_->state.LevelExt;
        const QByteArray original = SampleBytes(size);
        WriteFile(folder_->path(), QStringLiteral("Quarterly report.txt"), original);
        QVERIFY(window_->SelectFile(folder_->filePath(QStringLiteral("Quarterly report.txt"))));
        const QString predicted = window_->OutputNameText();
        QCOMPARE(predicted, PredictEncryptedName(QStringLiteral("Quarterly report.txt"), levelExt, false, false));

        // What the engine alone writes for the same file and keys, in another folder.
        QTemporaryDir other;
        const QString copy = WriteFile(other.path(), QStringLiteral("Quarterly report.txt"), original);
        // Indexing the literal picks the engine's level code: level 0 gives 'F', 1 gives '2', 2
        // gives '3'.
        const QByteArray engineBytes = ReadAll(EncryptWithEngine(copy, kTheory, kKeyword, "F23"[level]));

        // The click returns only after the job ends, so the checks below see its results.
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);

        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(Control<FileList>(*window_, "File1")->FileName(), predicted);
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(360));
        QCOMPARE(ReadAll(folder_->filePath(predicted)), engineBytes);
        // Without the self-extracting option, the output is exactly as long as the input.
        QCOMPARE(engineBytes.size(), original.size());
        QVERIFY(Log().endsWith(predicted + QStringLiteral("  was already Encrypted.")));
        QVERIFY(Control<QLabel>(*window_, "lblWork", 0)->isHidden());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Keytwine Ver1.30"));
        QVERIFY(Control<QPushButton>(*window_, "cmdQuit")->isEnabled());
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        // After Encrypt, Decode stays enabled while Encrypt is disabled until another file is
        // chosen.
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());

        // Decode with the source gone: the original name and bytes come back and are selected.
        QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("Quarterly report.txt"))));
        // With the source deleted, the name under "Convert File Name" becomes the original name
        // again.
        QCOMPARE(window_->OutputNameText(), QStringLiteral("Quarterly report.txt"));
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdRead"), Qt::LeftButton);
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(ReadAll(folder_->filePath(QStringLiteral("Quarterly report.txt"))), original);
        QCOMPARE(Control<FileList>(*window_, "File1")->FileName(), QStringLiteral("Quarterly report.txt"));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(361));
        QVERIFY(Log().endsWith(QStringLiteral("Quarterly report.txt  was already Decoded..")));
        QVERIFY(Control<QLabel>(*window_, "BarChg")->isHidden());
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isHidden() &&
                Control<QPushButton>(*window_, "cmdGO")->isEnabled());
    }

    void progressIsShownWhileTheJobRuns()
    {
        // The taskbar window, whose caption follows the main window's.
        TaskbarProxy taskbar(window_.get(), {});
        // Three million bytes make the job last across many event-loop turns, so the sampler fires
        // during it.
        WriteFile(folder_->path(), QStringLiteral("big.bin"), SampleBytes(3'000'000));
        QVERIFY(window_->SelectFile(folder_->filePath(QStringLiteral("big.bin"))));
        QStringList taskbarCaptions;
        bool buttonsStopped = true;
        QTimer sampler;
        // A zero-interval timer fires on every event-loop turn the job allows; samples count only
        // while JobRunning is true.
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (commands_->JobRunning()) {
                taskbarCaptions << taskbar.windowTitle();
                // Stays true only if every sample found both Quit and the file list disabled.
                buttonsStopped = buttonsStopped && !Control<QPushButton>(*window_, "cmdQuit")->isEnabled() &&
                                 !Control<FileList>(*window_, "File1")->isEnabled();
            }
        });
        sampler.start(0);
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
        sampler.stop();
        QVERIFY(!taskbarCaptions.isEmpty());
        QVERIFY(buttonsStopped);
        for (const QString& caption : taskbarCaptions)
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}% Encrypt$")).match(caption).hasMatch(),
                     qPrintable(caption));
        // Once the job ends, the taskbar caption returns to the program's title.
        QCOMPARE(taskbar.windowTitle(), QStringLiteral("Keytwine Ver1.30"));
    }

    void noSelectionIsRefused()
    {
        for (QPushButton* command :
             {Control<QPushButton>(*window_, "cmdGO"), Control<QPushButton>(*window_, "cmdRead")}) {
            fixture_->messages.Clear();
            // Refreshing the list leaves no file selected.
            Control<FileList>(*window_, "File1")->Refresh();
            // The button is forced on so the command's own check is exercised, not the button
            // state.
            command->setEnabled(true);
            QTest::mouseClick(command, Qt::LeftButton);
            QCOMPARE(fixture_->messages.Messages().size(), 1);
            QCOMPARE(fixture_->messages.LastText(), LoadText(128));
            QCOMPARE(fixture_->messages.LastTitle(), LoadText(129));
            QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(359));
            QVERIFY(Log().isEmpty());
        }
    }

    void aFileWithTheLevelsExtensionIsNotEncryptedAgain()
    {
        // Level 2, set in init, uses this extension, so the file counts as already encrypted.
        WriteFile(folder_->path(), QStringLiteral("done.KT3"), SampleBytes(100));
        QVERIFY(window_->SelectFile(folder_->filePath(QStringLiteral("done.KT3"))));
        Control<QPushButton>(*window_, "cmdGO")->setEnabled(true);
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
        QCOMPARE(fixture_->messages.LastText(), LoadText(314));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(129));
        // The refusal leaves the folder as it was.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{QStringLiteral("done.KT3")});
        QVERIFY(Log().isEmpty());
    }

    // The engine's refusals say why in a message; no log line is written and no progress drawn, since
    // nothing was done. Decode is enabled for any file after a job or a folder change; the engine refuses a
    // name that is not an encrypted file's, and paths longer than it takes.
    void refusalsSayWhyAndAreNotLogged_data()
    {
        QTest::addColumn<bool>("decode");
        QTest::addColumn<bool>("longPath");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("limit");
        QTest::newRow("decoding a plain file") << true << false << 371 << QString();
        // The message must name this limit, followed by a full stop.
        QTest::newRow("encrypting a long path") << false << true << 369 << "259";
        QTest::newRow("decoding a long path") << true << true << 369 << "259";
    }
    void refusalsSayWhyAndAreNotLogged()
    {
        QFETCH(bool, decode);
        QFETCH(bool, longPath);
        QFETCH(int, text);
        QFETCH(QString, limit);
        QString folder = folder_->path();
        // Decode gets a plain name to refuse; Encrypt gets a multibyte one whose path grows past
        // the limit below.
        QString name = decode ? QStringLiteral("notes.txt") : QStringLiteral("報告書.txt");
        if (longPath) {
            // Multibyte names reach the engine's limit in fewer characters than they look.
            folder += QLatin1Char('/') + QStringLiteral("長いフォルダ名").repeated(8);
            QVERIFY(QDir().mkpath(folder));
            name =
                QStringLiteral("四半期報告書").repeated(4) + (decode ? QStringLiteral(".KT3") : QStringLiteral(".txt"));
            window_->OpenFolder(folder);
        }
        const QString path = WriteFile(folder, name, SampleBytes(300));
        QVERIFY(window_->SelectFile(path));
        QStringList titles;
        // Every title change is collected to confirm no progress caption, which has a "%", was
        // shown.
        connect(window_.get(), &QWidget::windowTitleChanged, this, [&](const QString& title) { titles << title; });
        QPushButton* command = Control<QPushButton>(*window_, decode ? "cmdRead" : "cmdGO");
        command->setEnabled(true);
        QTest::mouseClick(command, Qt::LeftButton);

        QCOMPARE(fixture_->messages.Messages().size(), 1);
        const QString message = fixture_->messages.LastText();
        // Only the text before the first "%" is compared, since the rest is filled in with the
        // path.
        QVERIFY2(message.startsWith(LoadText(text).section(QLatin1Char('%'), 0, 0)), qPrintable(message));
        QVERIFY2(message.contains(path), qPrintable(message));
        if (!limit.isEmpty())
            QVERIFY2(message.contains(limit + QStringLiteral(".")), qPrintable(message));
        // Encrypt's messages use title 125; Decode's use 126.
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(decode ? 126 : 125));
        QVERIFY(Log().isEmpty());
        for (const QString& title : titles)
            QVERIFY2(!title.contains(QLatin1Char('%')), qPrintable(title));
        // Nothing beside the source was written.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{name});
    }

    // With "erase the source" on, a source that is a symbolic link is never erased: the output is written
    // and logged, and a message names the link and says why it is still there.
    void aLinkedSourceIsKeptAndSaidSo()
    {
        // 1 turns on "erase the source".
        fixture_->state.EraseFlag = 1;
        WriteFile(folder_->path(), QStringLiteral("target.txt"), SampleBytes(900));
        const QString link = folder_->filePath(QStringLiteral("link.txt"));
        // The relative target resolves inside the folder, next to the link.
        QVERIFY(QFile::link(QStringLiteral("target.txt"), link));
        QVERIFY(window_->SelectFile(link));
        const QString output = window_->OutputNameText();
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);

        QCOMPARE(fixture_->messages.Messages().size(), 1);
        const QString message = fixture_->messages.LastText();
        QVERIFY2(message.startsWith(LoadText(372).section(QLatin1Char('%'), 0, 0)), qPrintable(message));
        QVERIFY2(message.contains(link) && message.contains(LoadText(373)), qPrintable(message));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(125));
        QVERIFY(Log().endsWith(output + QStringLiteral("  was already Encrypted.")));
        // The link survives and still reaches its target, and the output has the full 900 bytes.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(link), SampleBytes(900));
        QCOMPARE(QFileInfo(folder_->filePath(output)).size(), 900);
    }

    // With "erase the source" on, Encrypt deletes the plain file for good. Decode, which cannot tell a wrong
    // key from the right one, moves the encrypted file to the trash, each time under a name of its own, with
    // the information the desktop puts it back by, and logs it.
    void decodeTrashesTheSourceAndEncryptDeletesIt()
    {
        const QTemporaryDir home;
        // The trash then lives under this temporary folder, not the user's own.
        const ScopedVariable dataHome("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));
        const QString trash = home.filePath(QStringLiteral("data/Trash"));
        fixture_->state.EraseFlag = 1;
        const QString plain = WriteFile(folder_->path(), QStringLiteral("Ledger.txt"), SampleBytes(3000));
        QVERIFY(window_->SelectFile(plain));
        const QString encryptedName = window_->OutputNameText();
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
        // Encrypt deletes the plain file outright: the trash folder is never even created.
        QVERIFY(!QFile::exists(plain));
        QVERIFY(!QFile::exists(trash));
        const QString encrypted = folder_->filePath(encryptedName);
        const QByteArray encryptedBytes = ReadAll(encrypted);

        const QString goodKeyword = fixture_->state.EncryptionKeyword;
        // The wrong keyword runs first, then the right one, over the same encrypted file.
        for (const QString& keyword : {QStringLiteral("wrong"), goodKeyword}) {
            fixture_->state.EncryptionKeyword = keyword;
            QVERIFY(window_->SelectFile(encrypted));
            QTest::mouseClick(Control<QPushButton>(*window_, "cmdRead"), Qt::LeftButton);
            // A wrong keyword draws no message; Decode writes its output and trashes the source
            // all the same.
            QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
            QVERIFY(!QFile::exists(encrypted));
            QVERIFY(Log().endsWith(LoadText(380).arg(encryptedName)));
            if (keyword != goodKeyword) {
                // The meaningless output goes; the encrypted file comes back from the trash by hand.
                QVERIFY(ReadAll(plain) != SampleBytes(3000));
                QVERIFY(QFile::remove(plain));
                // Moving the file back out of files/ restores the encrypted file for the next
                // round.
                QVERIFY(QFile::rename(trash + QStringLiteral("/files/") + encryptedName, encrypted));
            }
        }
        QCOMPARE(ReadAll(plain), SampleBytes(3000));
        // The first trashing's name is not reused, even though that file was moved out, so the
        // second copy is stored with ".2" added.
        const QString trashed = encryptedName + QStringLiteral(".2");
        QCOMPARE(QDir(trash + QStringLiteral("/files")).entryList(QDir::Files), QStringList{trashed});
        QCOMPARE(ReadAll(trash + QStringLiteral("/files/") + trashed), encryptedBytes);
        const QByteArray info = ReadAll(trash + QStringLiteral("/info/") + trashed + QStringLiteral(".trashinfo"));
        const QByteArray expected =
            "[Trash Info]\nPath=" + QFile::encodeName(encrypted).toPercentEncoding("/") + "\nDeletionDate=";
        // The fixed part ends at "DeletionDate="; the 20 bytes after it are a 19-character date
        // and time and a newline.
        QVERIFY2(info.startsWith(expected) && info.size() == expected.size() + 20, info.constData());
    }

    // A trash that cannot take the file: the encrypted file stays, and a message says why.
    void decodeKeepsTheSourceWhenTheTrashCannotTakeIt_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("cause");
        // A regular file where the data folder should be means the trash folder cannot be made.
        QTest::newRow("trash cannot be made") << "file"
                                              << "Not a directory";
        QTest::newRow("trash on another file system") << "/dev/shm" << LoadText(382);
    }
    void decodeKeepsTheSourceWhenTheTrashCannotTakeIt()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, cause);
        const QTemporaryDir home;
        // For the "file" row, this folder is not used; for the other row, it gives a place on that
        // file system to compare devices.
        QTemporaryDir elsewhere(dataHome + QStringLiteral("/keytwine-XXXXXX"));
        if (dataHome == QStringLiteral("file")) {
            dataHome = WriteFile(home.path(), QStringLiteral("data"), "not a folder");
        } else {
            struct stat there {};
            struct stat here {};
            // Different st_dev values prove the two folders sit on separate file systems;
            // otherwise the case is skipped.
            if (!elsewhere.isValid() || stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 ||
                stat(QFile::encodeName(folder_->path()).constData(), &here) != 0 || there.st_dev == here.st_dev)
                QSKIP("no second file system at hand");
            dataHome = elsewhere.path();
        }
        const ScopedVariable variable("XDG_DATA_HOME", dataHome);
        WriteFile(folder_->path(), QStringLiteral("Ledger.txt"), SampleBytes(500));
        const QString encrypted =
            EncryptWithEngine(folder_->filePath(QStringLiteral("Ledger.txt")), kTheory, kKeyword, '3');
        // The plain file is removed so Decode's output does not meet an existing file.
        QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("Ledger.txt"))));
        const QByteArray encryptedBytes = ReadAll(encrypted);
        fixture_->state.EraseFlag = 1;
        QVERIFY(window_->SelectFile(encrypted));
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdRead"), Qt::LeftButton);

        // Decoding still succeeds; only the removal of the source fails, and the source stays
        // unchanged.
        QCOMPARE(ReadAll(folder_->filePath(QStringLiteral("Ledger.txt"))), SampleBytes(500));
        QCOMPARE(ReadAll(encrypted), encryptedBytes);
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        // Text 372 is filled with the path and with text 381 carrying the cause.
        QCOMPARE(fixture_->messages.LastText(), LoadText(372).arg(encrypted, LoadText(381).arg(cause)));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(126));
        QVERIFY(Log().endsWith(QStringLiteral("Ledger.txt  was already Decoded..")));
    }

    // The log line and the search afterwards take the name under "Convert File Name" as it was at the click,
    // here typed over by the user, so the output is not selected. Encrypt leaves its byte count standing,
    // Decode shows 0bytes.
    void aTypedOutputNameIsLoggedButNotFound_data()
    {
        QTest::addColumn<bool>("decode");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("count");
        QTest::newRow("encrypt") << false << "typed name  was already Encrypted."
                                 << "700bytes";
        QTest::newRow("decode") << true << "typed name  was already Decoded.."
                                << "0bytes";
    }
    void aTypedOutputNameIsLoggedButNotFound()
    {
        QFETCH(bool, decode);
        QFETCH(QString, logged);
        QFETCH(QString, count);
        const QString plain = WriteFile(folder_->path(), QStringLiteral("draft.txt"), SampleBytes(700));
        QString selected = plain;
        if (decode) {
            selected = EncryptWithEngine(plain, kTheory, kKeyword, '3');
            QVERIFY(QFile::remove(plain));
        }
        QVERIFY(window_->SelectFile(selected));
        // The output name is typed over after selection, so the job writes under "typed name".
        Control<QLineEdit>(*window_, "txtSelectFile")->setText(QStringLiteral("typed name"));
        QTest::mouseClick(Control<QPushButton>(*window_, decode ? "cmdRead" : "cmdGO"), Qt::LeftButton);
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QVERIFY(Log().endsWith(logged));
        // Encrypt's count stays at the source's 700 bytes; Decode resets it to 0bytes.
        QCOMPARE(Control<QLabel>(*window_, "lvlCNV")->text(), count);
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(359));
        // "typed name" is not found by the search afterwards, so nothing is selected.
        QVERIFY(window_->SelectedFileName().isEmpty());
        if (decode)
            QCOMPARE(ReadAll(plain), SampleBytes(700));
        else
            QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), 2);
    }

    // Every encryption hands the engine the stub of the receiver's system chosen at that moment.
    void selfExtractingFilesBeginWithTheChosenReceiversStub()
    {
        QTemporaryDir stubs;
        const QByteArray windowsStub(3000, 'W');
        const QByteArray linuxStub(2000, 'L');
        WriteFile(stubs.path(), QStringLiteral("windows-stub"), windowsStub);
        WriteFile(stubs.path(), QStringLiteral("linux-stub"), linuxStub);
        // The locator chooses the stub by receiver and ignores the second argument.
        commands_->SetStubLocator([&stubs](ReceiverSystem receiver, bool) {
            return stubs.filePath(receiver == ReceiverSystem::Linux ? QStringLiteral("linux-stub")
                                                                    : QStringLiteral("windows-stub"));
        });
        Control<QCheckBox>(*window_, "ckExt")->setChecked(true);
        // Linux comes again after Windows, showing the stub is chosen at each encryption rather
        // than kept from the first.
        for (const ReceiverSystem receiver : {ReceiverSystem::Linux, ReceiverSystem::Windows, ReceiverSystem::Linux}) {
            fixture_->state.Receiver = receiver;
            const QString source = WriteFile(folder_->path(), QStringLiteral("letter.txt"), SampleBytes(5000));
            QVERIFY(window_->SelectFile(source));
            const QString output = folder_->filePath(window_->OutputNameText());
            QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
            QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
            const QByteArray written = ReadAll(output);
            const QByteArray& stub = receiver == ReceiverSystem::Linux ? linuxStub : windowsStub;
            // The output is the stub, 256 bytes, then the 5000 encrypted bytes.
            QCOMPARE(written.size(), stub.size() + 256 + 5000);
            QVERIFY(written.startsWith(stub));
            // The output is removed so the next round predicts and writes the same name again.
            QVERIFY(QFile::remove(output));
        }
    }

    // A stub path longer than the engine takes would leave the engine with an earlier stub: a
    // self-extracting job is refused with the path named; a plain one does not need the stub.
    void aStubPathTheEngineCannotTakeIsRefused()
    {
        // Three hundred characters in the last part alone put the path past what the engine takes.
        const QString tooLong = folder_->path() + QLatin1Char('/') + QString(300, QLatin1Char('x'));
        commands_->SetStubLocator([&tooLong](ReceiverSystem, bool) { return tooLong; });
        const QString source = WriteFile(folder_->path(), QStringLiteral("letter.txt"), SampleBytes(700));
        Control<QCheckBox>(*window_, "ckExt")->setChecked(true);
        QVERIFY(window_->SelectFile(source));
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        QCOMPARE(fixture_->messages.LastText(), LoadText(400).arg(tooLong));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(125));
        // Only the source is in the folder; nothing was written.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{QStringLiteral("letter.txt")});
        // Quit is enabled again after the refusal.
        QVERIFY(Control<QPushButton>(*window_, "cmdQuit")->isEnabled());

        fixture_->messages.Clear();
        // Without the self-extracting option, the stub path is not used, so the same source
        // encrypts normally.
        Control<QCheckBox>(*window_, "ckExt")->setChecked(false);
        QVERIFY(window_->SelectFile(source));
        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        // The source plus its encrypted output.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), 2);
    }

    // The engine's failures end the job with a message naming the file; no log line, no output.
    void failuresAreShownAsMessages_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::newRow("source gone") << "source"
                                     << "The source file cannot be read";
        QTest::newRow("output name held by a folder") << "output"
                                                      << "The output file cannot be written:";
        QTest::newRow("stub missing") << "stub"
                                      << "The self-decrypting program is missing";
    }

    void failuresAreShownAsMessages()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        const QString source = WriteFile(folder_->path(), QStringLiteral("letter.txt"), SampleBytes(5000));
        QTemporaryDir noStub;
        if (fault == QStringLiteral("stub")) {
            Control<QCheckBox>(*window_, "ckExt")->setChecked(true);
            // The locator points into an empty temporary folder, so the stub is missing.
            commands_->SetStubLocator(
                [&noStub](ReceiverSystem, bool) { return noStub.filePath(QStringLiteral("ktfunseal.exe")); });
        }
        QVERIFY(window_->SelectFile(folder_->filePath(QStringLiteral("letter.txt"))));
        const QString output = folder_->filePath(window_->OutputNameText());
        // The source is removed after selection, so the job starts with a name that no longer
        // exists.
        if (fault == QStringLiteral("source"))
            QVERIFY(QFile::remove(source));
        if (fault == QStringLiteral("output"))
            QVERIFY(QDir().mkdir(output)); // a folder where the output would go

        QTest::mouseClick(Control<QPushButton>(*window_, "cmdGO"), Qt::LeftButton);
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        QVERIFY2(fixture_->messages.LastText().startsWith(cause), qPrintable(fixture_->messages.LastText()));
        // Each fault names a different path: the source, the output, or the missing stub.
        const QString named = fault == QStringLiteral("source")   ? source
                              : fault == QStringLiteral("output") ? output
                                                                  : noStub.filePath(QStringLiteral("ktfunseal.exe"));
        QVERIFY2(fixture_->messages.LastText().contains(named), qPrintable(fixture_->messages.LastText()));
        if (fault == QStringLiteral("output"))
            QCOMPARE(fixture_->messages.LastText(), LoadText(376).arg(output));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(125));
        QVERIFY(Log().isEmpty());
        // No output appears, except that the folder placed at the output name stays.
        if (fault != QStringLiteral("output"))
            QVERIFY(!QFile::exists(output));
        // The source is untouched whenever it was not removed.
        if (fault != QStringLiteral("source"))
            QCOMPARE(ReadAll(source), SampleBytes(5000));
        // Quit is enabled again after each failure.
        QVERIFY(Control<QPushButton>(*window_, "cmdQuit")->isEnabled());
    }

private:
    std::unique_ptr<AppFixture> fixture_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FrmCipher> window_;
    CipherCommands* commands_ = nullptr;
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
