// Classification of a selected file, and the predicted output name against the engine's own name.
#include "engine/engine_library.h"
#include "mainwindow/selection.h"
#include "names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace keytwine;

namespace {

// Maps a level extension to the single level character the engine takes: ".KTF" gives 'F', and any
// other extension gives its last character, so ".KT3" gives '3'. The extension must not be empty,
// since back() reads its last character.
char LevelCode(const QString& levelExt)
{
    return levelExt == QStringLiteral(".KTF") ? 'F' : levelExt.back().toLatin1();
}

// Both name-prediction tests draw on these rows, so the pure name builder and a real engine job
// are checked against the same file names. Each row pairs a file name with the level extension it
// is encrypted under.
void AddNameRows()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("levelExt");
    QTest::newRow("plain name, middle level") << "report.txt"
                                              << ".KT2";
    QTest::newRow("point takes no step") << "a.b"
                                         << ".KT3";
    QTest::newRow("no extension, low level") << "Makefile"
                                             << ".KTF";
    QTest::newRow("blanks and marks keep their place") << "x y-z_1 (copy).tar.gz"
                                                       << ".KT3";
    QTest::newRow("ring edges") << "ZZZ999zzz.KT2"
                                << ".KT3";
    QTest::newRow("more than twelve steps") << "abcdefghijklmnopqrstuvwxyz0123456789.bin"
                                            << ".KT2";
    QTest::newRow("non-ASCII letters pass") << QString::fromUtf8("Ünïcödé-日本語.pdf") << ".KT3";
    QTest::newRow("self-extracting output") << "already.KT3.exe"
                                            << ".KT3";
}

} // namespace

// Lets FileKind serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(keytwine::FileKind)

class SelectionTest : public QObject {
    Q_OBJECT
private slots:
    // The rows pin down ClassifyFile's rules. The level extension must match exactly, case
    // included, so "data.kt3" under ".KT3" is Plain. A trailing ".exe" in either case after the
    // exact level extension gives SelfExtracting. The level extension alone is Encrypted.
    void classification_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("levelExt");
        QTest::addColumn<FileKind>("kind");
        const FileKind plain = FileKind::Plain, encrypted = FileKind::Encrypted, sfx = FileKind::SelfExtracting;
        // clang-format off
        QTest::newRow("level extension") << "data.KT3" << ".KT3" << encrypted;
        QTest::newRow("another level's extension") << "data.KT2" << ".KT3" << plain;
        QTest::newRow("case differs") << "data.kt3" << ".KT3" << plain;
        QTest::newRow("self-extracting file") << "data.KT3.exe" << ".KT3" << sfx;
        QTest::newRow("self-extracting, program extension in capitals") << "data.KT3.EXE" << ".KT3" << sfx;
        QTest::newRow("self-extracting file of another level") << "data.KT2.exe" << ".KT3" << plain;
        QTest::newRow("self-extracting, level in small letters") << "data.kt3.exe" << ".KT3" << plain;
        QTest::newRow("sealed") << "Q7fK2mZp.KT4" << ".KT4" << encrypted;
        QTest::newRow("self-extracting sealed") << "Q7fK2mZp.KT4.exe" << ".KT4" << sfx;
        // The extension alone counts as Encrypted, but with ".exe" after it and nothing before it
        // the name is Plain.
        QTest::newRow("program extension alone") << ".KT4.exe" << ".KT4" << plain;
        QTest::newRow("low level") << "x.KTF" << ".KTF" << encrypted;
        QTest::newRow("extension alone") << ".KT2" << ".KT2" << encrypted;
        QTest::newRow("short name") << "a" << ".KT3" << plain;
        // clang-format on
    }
    void classification()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, levelExt);
        QFETCH(FileKind, kind);
        QCOMPARE(ClassifyFile(fileName, levelExt), kind);
    }

    void predictionEqualsTheNameBuilder_data() { AddNameRows(); }
    // Each row is checked twice, for plain and for self-extracting output. The engine builder gets
    // a full path, yet its convertedName is compared with a prediction made from the bare name, so
    // convertedName holds the name part only.
    void predictionEqualsTheNameBuilder()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, levelExt);
        for (const bool selfExtracting : {false, true}) {
            const QByteArray source = QByteArray("/some/folder/") + ToEngineText(fileName);
            ktf::CipherName built;
            // MakeCipherName must succeed within kMaxPathBytes under the platform's name rules,
            // with the level character from LevelCode.
            QVERIFY(ktf::MakeCipherName(ktf::PlatformNameRules(), source.constData(), LevelCode(levelExt),
                                        selfExtracting, ktf::kMaxPathBytes, built));
            const QString predicted = PredictEncryptedName(fileName, levelExt, selfExtracting, false);
            QCOMPARE(predicted, FromEngineText(built.convertedName));
            // Japanese mode lets double-byte characters pass; the scramble never touches them anyway.
            QCOMPARE(PredictEncryptedName(fileName, levelExt, selfExtracting, true), predicted);
        }
    }

    void predictionEqualsTheEnginesNamesForRealJobs_data() { AddNameRows(); }
    // Runs a real encryption and then a restore through the engine library, comparing the
    // predicted names with GetConvName at each step.
    void predictionEqualsTheEnginesNamesForRealJobs()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, levelExt);
        // The engine library is looked up next to the test executable. If Exports is null, the
        // test fails and shows the loader's error text.
        EngineLibrary engine(QCoreApplication::applicationDirPath());
        const EngineExports* e = engine.Exports();
        QVERIFY2(e != nullptr, qPrintable(engine.Error()));
        QTemporaryDir folder;
        const QString source = folder.path() + '/' + fileName;
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("some content of the file to encrypt");
        }
        // SetExtract(0) asks for plain output, which matches the false passed to
        // PredictEncryptedName below.
        e->ktfinit();
        e->SetKey("theory");
        e->SetPass("keyword");
        e->SetExtract(0);
        e->SetExType(LevelCode(levelExt));
        // The test treats a negative result as failure, 0 as more work pending and 1 as done. The
        // converted name is already readable after this first call.
        int result = e->GoCipher(ToEngineText(source).constData());
        QVERIFY(result >= 0);
        const QString predicted = PredictEncryptedName(fileName, levelExt, false, false);
        QCOMPARE(FromEngineText(e->GetConvName()), predicted);
        // Later calls pass an empty path to go on with the same job until it returns 1.
        while (result == 0)
            result = e->GoCipher("");
        QCOMPARE(result, 1);
        QVERIFY(QFile::exists(folder.path() + '/' + predicted));

        // The restored name predicted for the encrypted file is the engine's restored name.
        QCOMPARE(ClassifyFile(predicted, levelExt), FileKind::Encrypted);
        // With the source removed, the restore's output name is not already taken in the folder.
        QVERIFY(QFile::remove(source));
        // RtnCipher follows the same stepping as GoCipher: the first call names the file and later
        // calls pass an empty path until the result is 1.
        result = e->RtnCipher(ToEngineText(folder.path() + '/' + predicted).constData(), 8);
        QVERIFY(result >= 0);
        QCOMPARE(FromEngineText(e->GetConvName()), PredictRestoredName(predicted, false));
        // The restored name predicted from the encrypted name must be exactly the original
        // fileName, so naming round-trips for every row, multi-dot and non-ASCII names included.
        QCOMPARE(PredictRestoredName(predicted, false), fileName);
        while (result == 0)
            result = e->RtnCipher("", 0);
        QCOMPARE(result, 1);
    }
};

// QTEST_MAIN supplies main and the application object that applicationDirPath needs. The moc
// include is required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(SelectionTest)
#include "selection_test.moc"
