// The sealed level in the main window, with the real engine: Encrypt and Decode at level 4 in both
// languages, the busy window while the key is derived, what a wrong key, a damaged file or a taken name
// gives, and self-extracting files decoded without running them, at the scrambled levels and at level 4.
#include "app_test_support.h"
#include "window_fixture.h"

#include "cipher_params.h"
#include "commands/cipher_commands.h"
#include "engine/engine_library.h"
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "mainwindow/selection.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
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

Q_DECLARE_METATYPE(keytwine::Language)

namespace {

const QString kTheory = QStringLiteral("tw1ne");
const QString kKeyword = QStringLiteral("orchard42");
// The smallest key derivation a reader takes: the tests are about the window, not the cost.
constexpr int kTestPasses = 1;
constexpr int kTestKiB = 8;
// A sealed chunk holds 64 KiB; more than two of them, so that a fault can lie after the first.
constexpr int kSampleSize = 150'000;

QByteArray SampleBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    return bytes;
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A random sealed name: 8 to 12 letters and digits, then the extension.
bool IsSealedName(const QString& name, const QString& extension)
{
    if (!name.endsWith(extension))
        return false;
    const QString letters = name.chopped(extension.size());
    if (letters.size() < 8 || letters.size() > 12)
        return false;
    for (const QChar c : letters) {
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    }
    return true;
}

// Runs one job of the engine alone to its end; returns the output's path.
QString RunEngineJob(const QString& source, bool sealed, bool selfExtracting, int level, const QString& stub)
{
    const EngineExports* engine = Engine().Exports();
    if (engine == nullptr)
        return {};
    engine->SetKey(ToEngineText(kTheory).constData());
    engine->SetPass(ToEngineText(kKeyword).constData());
    engine->SetErace(0);
    engine->SetExtract(selfExtracting ? 1 : 0);
    engine->SetStubPath(ToEngineText(stub).constData());
    const QByteArray path = ToEngineText(source);
    int result = 0;
    if (sealed) {
        engine->SetSealCost(kTestPasses, kTestKiB);
        result = engine->SealCipher(path.constData());
        while (result == KTF_JOB_RUNNING)
            result = engine->SealCipher("");
    } else {
        engine->SetExType(level);
        result = engine->GoCipher(path.constData());
        while (result == KTF_JOB_RUNNING)
            result = engine->GoCipher("");
    }
    return result == KTF_JOB_DONE ? QFileInfo(source).path() + QLatin1Char('/') + FromEngineText(engine->GetConvName())
                                  : QString();
}

} // namespace

class SealedCommandsTest : public QObject {
    Q_OBJECT

    QString Log() const { return Control<QTextEdit>(*window_, "rtxStruct")->toPlainText(); }
    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(*window_, button), Qt::LeftButton); }
    void UseLanguage(Language language)
    {
        SetLanguage(language);
        window_->SetCaptions();
    }
    QString SealWithEngine(const QString& source) { return RunEngineJob(source, true, false, 0, QString()); }

private slots:
    void init()
    {
        fixture_ = std::make_unique<AppFixture>();
        folder_ = std::make_unique<QTemporaryDir>();
        window_ = std::make_unique<FrmCipher>(fixture_->state);
        commands_ = new CipherCommands(*window_, fixture_->state);
        commands_->SetSealCost(kTestPasses, kTestKiB);
        window_->DispRst();
        window_->show();
        RegisterKeysThroughForms(*window_, fixture_->state, kTheory, kKeyword);
        fixture_->messages.Clear();
        window_->OpenFolder(folder_->path());
        // A new window stands at the sealed level.
        QCOMPARE(fixture_->state.LevelExt, QStringLiteral(".KT4"));
    }

    void cleanup()
    {
        window_.reset();
        folder_.reset();
        fixture_.reset();
    }

    void sealThenOpenInBothLanguages_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("English, several chunks") << Language::English << "Quarterly report.txt" << kSampleSize;
        QTest::newRow("Japanese, several chunks") << Language::Japanese << "四半期報告書.txt" << kSampleSize;
        QTest::newRow("English, empty file") << Language::English << "empty.txt" << 0;
    }
    void sealThenOpenInBothLanguages()
    {
        QFETCH(Language, language);
        QFETCH(QString, name);
        QFETCH(int, size);
        UseLanguage(language);
        const QByteArray original = SampleBytes(size);
        const QString source = WriteFile(folder_->path(), name, original);
        QVERIFY(window_->SelectFile(source));
        // The sealed name is random: the field says so rather than guessing one.
        QCOMPARE(window_->OutputNameText(), LoadText(405) + QStringLiteral(".KT4"));

        Click("cmdGO");
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        const QString sealedName = window_->SelectedFileName();
        QVERIFY2(IsSealedName(sealedName, QStringLiteral(".KT4")), qPrintable(sealedName));
        QCOMPARE(FilesIn(folder_->path()).size(), 2);
        QVERIFY(Log().endsWith(sealedName + QLatin1Char(' ') + LoadText(130)));
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(360));
        QCOMPARE(window_->OutputNameText(), LoadText(406));
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        // The preview shows the sealed file's first bytes like any file's: its magic "KT4S".
        const QByteArray sealed = ReadAll(folder_->filePath(sealedName));
        QVERIFY(sealed.startsWith("KT4SEAL\x1a"));
        for (int cell = 0; cell < 4; ++cell)
            QCOMPARE(Control<QLabel>(*window_, "Label1", cell)->text(),
                     QString::fromLatin1(sealed.mid(cell, 1).toHex().toUpper()));

        // Decode with the source gone: the name inside the seal and the bytes come back, and are selected.
        QVERIFY(QFile::remove(source));
        Click("cmdRead");
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(ReadAll(source), original);
        QCOMPARE(window_->SelectedFileName(), name);
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(361));
        QVERIFY(Log().endsWith(name + QLatin1Char(' ') + LoadText(133)));
        QCOMPARE(ReadAll(folder_->filePath(sealedName)), sealed);
    }

    // The start call derives the key off the window's thread: meanwhile the window answers, shows that it is
    // busy and keeps every job control disabled; afterwards the cursor is back.
    void keyDerivationKeepsTheWindowAnswering()
    {
        // A derivation long enough to be sampled, still far below the default.
        commands_->SetSealCost(2, 16 * 1024);
        const QString source = WriteFile(folder_->path(), QStringLiteral("letter.txt"), SampleBytes(1000));
        int samples = 0;
        bool busy = true;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            if (Control<QLabel>(*window_, "lblFileKind")->text() != LoadText(407))
                return;
            ++samples;
            const QCursor* cursor = QApplication::overrideCursor();
            busy = busy && cursor != nullptr && cursor->shape() == Qt::WaitCursor &&
                   !Control<QPushButton>(*window_, "cmdQuit")->isEnabled() &&
                   !Control<QPushButton>(*window_, "cmdRead")->isEnabled() &&
                   !Control<FileList>(*window_, "File1")->isEnabled();
        });
        sampler.start(0);
        QVERIFY(window_->SelectFile(source));
        Click("cmdGO");
        const int encryptSamples = samples;
        QVERIFY(QFile::remove(source));
        Click("cmdRead");
        sampler.stop();
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(ReadAll(source), SampleBytes(1000));
        QVERIFY(encryptSamples > 0);
        QVERIFY(samples > encryptSamples);
        QVERIFY(busy);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(Control<QPushButton>(*window_, "cmdQuit")->isEnabled());
    }

    // With "erase the source" on, a sealed job erases its source only once it has succeeded: a wrong key
    // keeps the sealed file, the right keys erase it for good (a sealed file is never opened by a wrong key,
    // so it needs no way back from the trash).
    void erasingFollowsOnlyASuccessfulJob()
    {
        QTemporaryDir home;
        const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        fixture_->state.EraseFlag = 1;
        const QString source = WriteFile(folder_->path(), QStringLiteral("Ledger.txt"), SampleBytes(kSampleSize));
        QVERIFY(window_->SelectFile(source));
        Click("cmdGO");
        QVERIFY(!QFile::exists(source));
        const QString sealed = folder_->filePath(window_->SelectedFileName());
        const QByteArray sealedBytes = ReadAll(sealed);
        QVERIFY(sealedBytes.startsWith("KT4SEAL"));

        fixture_->state.EncryptionKeyword = QStringLiteral("orchard43");
        Click("cmdRead");
        QCOMPARE(fixture_->messages.LastText(), LoadText(408).arg(sealed));
        QCOMPARE(ReadAll(sealed), sealedBytes);
        QCOMPARE(FilesIn(folder_->path()), QStringList{QFileInfo(sealed).fileName()});

        fixture_->messages.Clear();
        fixture_->state.EncryptionKeyword = kKeyword;
        QVERIFY(window_->SelectFile(sealed));
        Click("cmdRead");
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("Ledger.txt")});
        QCOMPARE(ReadAll(source), SampleBytes(kSampleSize));
        QVERIFY(QDir(home.path()).isEmpty());
        qputenv("XDG_DATA_HOME", previousDataHome);
    }

    // A sealed file that the keys do not open, that is damaged, or that is not one, and a restored name that
    // is taken: a message naming the file and the cause in the user's language, no log line, nothing
    // written, and the sealed file kept as it was.
    void failuresNameTheFileAndWriteNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("text");
        QTest::newRow("wrong keyword") << "keyword" << Language::English << 408;
        QTest::newRow("wrong theory password, Japanese") << "theory" << Language::Japanese << 408;
        QTest::newRow("changed after the first chunk") << "changed" << Language::English << 409;
        QTest::newRow("cut short, Japanese") << "cut" << Language::Japanese << 409;
        QTest::newRow("not a sealed file") << "junk" << Language::English << 410;
        QTest::newRow("restored name taken") << "taken" << Language::English << 411;
    }
    void failuresNameTheFileAndWriteNothing()
    {
        QFETCH(QString, fault);
        QFETCH(Language, language);
        QFETCH(int, text);
        const QString source = WriteFile(folder_->path(), QStringLiteral("Ledger.txt"), SampleBytes(kSampleSize));
        QString sealed = SealWithEngine(source);
        QVERIFY(!sealed.isEmpty());
        if (fault != QStringLiteral("taken"))
            QVERIFY(QFile::remove(source));
        QByteArray bytes = ReadAll(sealed);
        if (fault == QStringLiteral("keyword"))
            fixture_->state.EncryptionKeyword = QStringLiteral("orchard43");
        if (fault == QStringLiteral("theory"))
            fixture_->state.TheoryPassword = QStringLiteral("tw1nf");
        if (fault == QStringLiteral("changed"))
            bytes[static_cast<qsizetype>(bytes.size() - 1000)] ^= 0x01;
        if (fault == QStringLiteral("cut"))
            bytes.chop(1);
        if (fault == QStringLiteral("junk")) {
            QVERIFY(QFile::remove(sealed));
            sealed = folder_->filePath(QStringLiteral("notes.KT4"));
            bytes = SampleBytes(5000);
        }
        WriteFile(QFileInfo(sealed).path(), QFileInfo(sealed).fileName(), bytes);
        const QStringList before = FilesIn(folder_->path());
        UseLanguage(language);
        QVERIFY(window_->SelectFile(sealed));
        Click("cmdRead");

        QCOMPARE(fixture_->messages.Messages().size(), 1);
        const QString named = fault == QStringLiteral("taken") ? source : sealed;
        QCOMPARE(fixture_->messages.LastText(), LoadText(text).arg(named));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(126));
        QVERIFY(Log().isEmpty());
        QCOMPARE(FilesIn(folder_->path()), before);
        QCOMPARE(ReadAll(sealed), bytes);
        if (fault == QStringLiteral("taken"))
            QCOMPARE(ReadAll(source), SampleBytes(kSampleSize));
        QVERIFY(Control<QPushButton>(*window_, "cmdQuit")->isEnabled());
    }

    // Self-extracting files are decoded as ktf decodes them, never run: those of the scrambled levels by the
    // decryptor's own pass, a sealed one by the sealed job through its trailer. Opening one follows its level,
    // shows it as encrypted with the name it restores, and Decode brings the file back into its folder.
    void selfExtractingFilesAreDecodedWithoutRunningThem_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("level 1") << int('F');
        QTest::newRow("level 3") << int('3');
        QTest::newRow("level 4") << int(KTF_LEVEL_SEALED);
    }
    void selfExtractingFilesAreDecodedWithoutRunningThem()
    {
        QFETCH(int, level);
        const bool sealed = level == KTF_LEVEL_SEALED;
        // A program that would leave a mark if it ever ran; the scrambled levels' stub has a fixed size.
        QTemporaryDir programs;
        QByteArray program = "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n";
        program.append(QByteArray((sealed ? 5000 : ktf::kStubSize) - program.size(), '\n'));
        const QString stub = WriteFile(programs.path(), QStringLiteral("receiver"), program);
        QFile::setPermissions(stub, QFile::permissions(stub) | QFile::ExeOwner);
        const QString source = WriteFile(folder_->path(), QStringLiteral("Minutes.txt"), SampleBytes(kSampleSize));
        const QString sfx = RunEngineJob(source, sealed, true, level, stub);
        QVERIFY(!sfx.isEmpty());
        QVERIFY(ReadAll(sfx).startsWith(program));
        QVERIFY(QFile::remove(source));

        // Opened from outside at another level: the level follows the file.
        Control<QRadioButton>(*window_, "Option1", 1)->setChecked(true);
        window_->Option1Click(1);
        QVERIFY(window_->OpenPath(sfx));
        QCOMPARE(fixture_->state.LevelExt, sfx.right(8).left(4));
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        QVERIFY(!Control<QPushButton>(*window_, "cmdGO")->isEnabled());
        QCOMPARE(Control<QLabel>(*window_, "lblFileKind")->text(), LoadText(360));
        QCOMPARE(window_->OutputNameText(), sealed ? LoadText(406) : QStringLiteral("Minutes.txt"));

        Click("cmdRead");
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(ReadAll(source), SampleBytes(kSampleSize));
        QCOMPARE(window_->SelectedFileName(), QStringLiteral("Minutes.txt"));
        QVERIFY(Log().endsWith(QStringLiteral("Minutes.txt ") + LoadText(133)));
        QVERIFY(QFile::exists(sfx));
        QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("ran"))));

        // Decoding again finds the restored file in place: it is never replaced.
        QVERIFY(QFile::resize(source, 10));
        QVERIFY(window_->SelectFile(sfx));
        Click("cmdRead");
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        QCOMPARE(fixture_->messages.LastText(), LoadText(411).arg(QDir::toNativeSeparators(source)));
        QCOMPARE(QFileInfo(source).size(), 10);
    }

    // A self-extracting file of levels 1 to 3 that ends before its name block: named, with why, and nothing
    // written.
    void aSelfExtractingFileCutShortIsNamed()
    {
        const QString cut = WriteFile(folder_->path(), QStringLiteral("short.KT3.exe"), SampleBytes(1000));
        QVERIFY(window_->OpenPath(cut));
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
        Click("cmdRead");
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        QCOMPARE(fixture_->messages.LastText(), LoadText(412).arg(cut, LoadText(413)));
        QCOMPARE(fixture_->messages.LastTitle(), LoadText(126));
        QVERIFY(Log().isEmpty());
        QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("short.KT3.exe")});
    }

    // At level 4 "Making self decryption file." puts the sealed receiver of the chosen system in front.
    void sealingWithTheSelfExtractingOptionUsesTheSealedReceiver()
    {
        QTemporaryDir programs;
        const QByteArray windowsReceiver(3000, 'W');
        const QByteArray linuxReceiver(2000, 'L');
        WriteFile(programs.path(), QStringLiteral("windows"), windowsReceiver);
        WriteFile(programs.path(), QStringLiteral("linux"), linuxReceiver);
        QList<bool> sealedAsked;
        commands_->SetStubLocator([&](ReceiverSystem receiver, bool sealed) {
            sealedAsked << sealed;
            return programs.filePath(receiver == ReceiverSystem::Linux ? QStringLiteral("linux")
                                                                       : QStringLiteral("windows"));
        });
        Control<QCheckBox>(*window_, "ckExt")->setChecked(true);
        fixture_->state.Receiver = ReceiverSystem::Linux;
        const QString source = WriteFile(folder_->path(), QStringLiteral("letter.txt"), SampleBytes(5000));
        QVERIFY(window_->SelectFile(source));
        QCOMPARE(window_->OutputNameText(), LoadText(405) + QStringLiteral(".KT4.exe"));
        Click("cmdGO");
        QVERIFY2(fixture_->messages.Messages().isEmpty(), qPrintable(fixture_->messages.LastText()));
        QCOMPARE(sealedAsked, QList<bool>{true});
        const QString output = window_->SelectedFileName();
        QVERIFY2(IsSealedName(output, QStringLiteral(".KT4.exe")), qPrintable(output));
        const QByteArray written = ReadAll(folder_->filePath(output));
        QVERIFY(written.startsWith(linuxReceiver));
        QVERIFY(written.mid(linuxReceiver.size()).startsWith("KT4SEAL\x1a"));
        QVERIFY(Control<QPushButton>(*window_, "cmdRead")->isEnabled());
    }

private:
    std::unique_ptr<AppFixture> fixture_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FrmCipher> window_;
    CipherCommands* commands_ = nullptr;
};

QTEST_MAIN(SealedCommandsTest)
#include "sealed_commands_test.moc"
