// The Encrypt and Decode commands on the main window, with the real engine: outputs, their selection,
// the log, refusals and the engine's failure results.
#include "app_test_support.h"
#include "window_fixture.h"

#include "commands/cipher_commands.h"
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "mainwindow/selection.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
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

using namespace keytwine;
using namespace keytwine::test;

namespace {

const QString kTheory = QStringLiteral("tw1ne");
const QString kKeyword = QStringLiteral("orchard42");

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

private slots:
    void init()
    {
        AppState() = ApplicationState{};
        SetLanguage(Language::English);
        config_ = std::make_unique<ScopedConfigHome>();
        messages_ = std::make_unique<MessageRecorder>();
        folder_ = std::make_unique<QTemporaryDir>();
        window_ = std::make_unique<FrmCipher>();
        commands_ = new CipherCommands(*window_);
        window_->DispRst();
        RegisterKeysThroughForms(*window_, kTheory, kKeyword);
        QCOMPARE(AppState().TheoryPassword, kTheory);
        QCOMPARE(AppState().EncryptionKeyword, kKeyword);
        QVERIFY(!window_->cmdGO()->isHidden());
        messages_->Clear();
        OpenFolder(*window_, folder_->path());
    }

    void cleanup()
    {
        window_.reset();
        folder_.reset();
        messages_.reset();
        config_.reset();
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    }

    void encryptThenDecodeRestoresTheFile_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("size");
        QTest::newRow("low") << 0 << 4000;
        QTest::newRow("middle") << 1 << 123457;
        QTest::newRow("high, several slices") << 2 << 250001;
        QTest::newRow("empty file") << 2 << 0;
    }

    void encryptThenDecodeRestoresTheFile()
    {
        QFETCH(int, level);
        QFETCH(int, size);
        window_->Option1(level)->setChecked(true);
        window_->Option1Click(level);
        const QString levelExt = AppState().LevelExt;
        const QByteArray original = SampleBytes(size);
        WriteFile(folder_->path(), QStringLiteral("Quarterly report.txt"), original);
        OpenFolder(*window_, folder_->path());
        QVERIFY(SelectFile(*window_, QStringLiteral("Quarterly report.txt")));
        const QString predicted = window_->txtSelectFile()->text();
        QCOMPARE(predicted, PredictEncryptedName(QStringLiteral("Quarterly report.txt"), levelExt, false, false));

        // What the engine alone writes for the same file and keys, in another folder.
        QTemporaryDir other;
        const QString copy = WriteFile(other.path(), QStringLiteral("Quarterly report.txt"), original);
        const QByteArray engineBytes = ReadAll(EncryptWithEngine(copy, kTheory, kKeyword, "F23"[level]));

        QTest::mouseClick(window_->cmdGO(), Qt::LeftButton);

        QVERIFY2(messages_->Messages().isEmpty(), qPrintable(messages_->LastText()));
        QCOMPARE(window_->File1()->FileName(), predicted);
        QCOMPARE(window_->lblFileKind()->text(), LoadText(360));
        QCOMPARE(ReadAll(folder_->filePath(predicted)), engineBytes);
        QCOMPARE(engineBytes.size(), original.size());
        QVERIFY(window_->rtxStruct()->toPlainText().endsWith(predicted + QStringLiteral("  was already Encrypted.")));
        QVERIFY(window_->lblWork(0)->isHidden());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Keytwine Ver1.30"));
        QVERIFY(window_->cmdQuit()->isEnabled());
        QVERIFY(window_->cmdRead()->isEnabled());
        QVERIFY(!window_->cmdGO()->isEnabled());

        // Decode with the source gone: the original name and bytes come back and are selected.
        QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("Quarterly report.txt"))));
        QCOMPARE(window_->txtSelectFile()->text(), QStringLiteral("Quarterly report.txt"));
        QTest::mouseClick(window_->cmdRead(), Qt::LeftButton);
        QVERIFY2(messages_->Messages().isEmpty(), qPrintable(messages_->LastText()));
        QCOMPARE(ReadAll(folder_->filePath(QStringLiteral("Quarterly report.txt"))), original);
        QCOMPARE(window_->File1()->FileName(), QStringLiteral("Quarterly report.txt"));
        QCOMPARE(window_->lblFileKind()->text(), LoadText(361));
        QVERIFY(window_->rtxStruct()->toPlainText().endsWith(
            QStringLiteral("Quarterly report.txt  was already Decoded..")));
        QVERIFY(window_->BarChg()->isHidden());
        QVERIFY(!window_->cmdGO()->isHidden() && window_->cmdGO()->isEnabled());
    }

    void progressIsShownWhileTheJobRuns()
    {
        QWidget taskbar;
        commands_->SetTaskbarWindow(&taskbar);
        WriteFile(folder_->path(), QStringLiteral("big.bin"), SampleBytes(3'000'000));
        OpenFolder(*window_, folder_->path());
        QVERIFY(SelectFile(*window_, QStringLiteral("big.bin")));
        QStringList taskbarCaptions;
        bool buttonsStopped = true;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (commands_->JobRunning()) {
                taskbarCaptions << taskbar.windowTitle();
                buttonsStopped = buttonsStopped && !window_->cmdQuit()->isEnabled() && !window_->File1()->isEnabled();
            }
        });
        sampler.start(0);
        QTest::mouseClick(window_->cmdGO(), Qt::LeftButton);
        sampler.stop();
        QVERIFY(!taskbarCaptions.isEmpty());
        QVERIFY(buttonsStopped);
        for (const QString& caption : taskbarCaptions)
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,3}% Encrypt$")).match(caption).hasMatch(),
                     qPrintable(caption));
        QCOMPARE(taskbar.windowTitle(), QStringLiteral("Keytwine Ver1.30"));
    }

    void noSelectionIsRefused()
    {
        for (QPushButton* command : {window_->cmdGO(), window_->cmdRead()}) {
            messages_->Clear();
            window_->File1()->Refresh();
            command->setEnabled(true);
            QTest::mouseClick(command, Qt::LeftButton);
            QCOMPARE(messages_->Messages().size(), 1);
            QCOMPARE(messages_->LastText(), LoadText(128));
            QCOMPARE(messages_->LastTitle(), LoadText(129));
            QCOMPARE(window_->lblFileKind()->text(), LoadText(359));
            QVERIFY(window_->rtxStruct()->toPlainText().isEmpty());
        }
    }

    void aFileWithTheLevelsExtensionIsNotEncryptedAgain()
    {
        WriteFile(folder_->path(), QStringLiteral("done.KT3"), SampleBytes(100));
        OpenFolder(*window_, folder_->path());
        QVERIFY(SelectFile(*window_, QStringLiteral("done.KT3")));
        window_->cmdGO()->setEnabled(true);
        QTest::mouseClick(window_->cmdGO(), Qt::LeftButton);
        QCOMPARE(messages_->LastText(), LoadText(314));
        QCOMPARE(messages_->LastTitle(), LoadText(129));
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{QStringLiteral("done.KT3")});
        QVERIFY(window_->rtxStruct()->toPlainText().isEmpty());
    }

    // The engine's failures end the job with a message naming the file; no log line, no output.
    void failuresAreShownAsMessages_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::newRow("source gone") << "source"
                                     << "The source file cannot be read";
        QTest::newRow("output blocked") << "output"
                                        << "The output file cannot be written";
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
            window_->ckExt()->setChecked(true);
            QDir::setCurrent(noStub.path());
        }
        OpenFolder(*window_, folder_->path());
        QVERIFY(SelectFile(*window_, QStringLiteral("letter.txt")));
        const QString output = folder_->filePath(window_->txtSelectFile()->text());
        if (fault == QStringLiteral("source"))
            QVERIFY(QFile::remove(source));
        if (fault == QStringLiteral("output"))
            QVERIFY(QDir().mkdir(output)); // a folder where the output would go

        QTest::mouseClick(window_->cmdGO(), Qt::LeftButton);
        QCOMPARE(messages_->Messages().size(), 1);
        QVERIFY2(messages_->LastText().startsWith(cause), qPrintable(messages_->LastText()));
        const QString named = fault == QStringLiteral("source")   ? source
                              : fault == QStringLiteral("output") ? output
                                                                  : noStub.filePath(QStringLiteral("ktfunseal.exe"));
        QVERIFY2(messages_->LastText().contains(named), qPrintable(messages_->LastText()));
        QCOMPARE(messages_->LastTitle(), LoadText(125));
        QVERIFY(window_->rtxStruct()->toPlainText().isEmpty());
        if (fault != QStringLiteral("output"))
            QVERIFY(!QFile::exists(output));
        if (fault != QStringLiteral("source"))
            QCOMPARE(ReadAll(source), SampleBytes(5000));
        QVERIFY(window_->cmdQuit()->isEnabled());
    }

private:
    std::unique_ptr<ScopedConfigHome> config_;
    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FrmCipher> window_;
    CipherCommands* commands_ = nullptr;
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
