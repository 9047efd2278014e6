// The engine is bound by name from a folder; a missing or broken library is reported, never a crash.
#include "app_test_support.h"
#include "engine/engine_library.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace keytwine;

// Every slot builds its own EngineLibrary from a folder path, so a load made by one check never
// carries over into another.
class EngineLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void bindsEveryExportOfTheBuiltEngine()
    {
        // The built engine is looked for next to the test executable. When loading fails,
        // Exports() returns null and Error() says why, and QVERIFY2 prints that text.
        EngineLibrary engine(QCoreApplication::applicationDirPath());
        const EngineExports* exports = engine.Exports();
        QVERIFY2(exports != nullptr, qPrintable(engine.Error()));
        // Each export is called once to prove the binding is real: ktfinit returns 0,
        // SetExType('2') returns 1, and GetExType then reports 50, the character code of '2'.
        QCOMPARE(exports->ktfinit(), 0);
        QCOMPARE(exports->SetExType('2'), 1);
        QCOMPARE(exports->GetExType(), int('2'));
        QCOMPARE(QString::fromLatin1(exports->GetVer()), QStringLiteral("Ver1.09"));
        // Loading is done once; later calls give the same table.
        QCOMPARE(engine.Exports(), exports);
    }

    // An empty content means no file is written, and the error must say "missing". The second row
    // has an empty cause, and QString::contains of an empty string is always true, so that row
    // checks only that the path is named.
    void missingOrBrokenLibraryIsReportedWithItsPath_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << QByteArray() << "missing";
        QTest::newRow("not a library") << QByteArray("plain text, not a library") << "";
    }
    void missingOrBrokenLibraryIsReportedWithItsPath()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, cause);
        QTemporaryDir folder;
        // The engine is built before any file is written, so the test relies on nothing being
        // loaded until Load or Exports is called.
        EngineLibrary engine(folder.path());
        if (!content.isEmpty())
            test::WriteFile(folder.path(), DynamicLibrary::FileNameOf(QStringLiteral("ktfengine")), content);
        QVERIFY(!engine.Load());
        QVERIFY(engine.Exports() == nullptr);
        QVERIFY2(engine.Error().contains(engine.LibraryPath()), qPrintable(engine.Error()));
        QVERIFY2(engine.Error().contains(cause), qPrintable(engine.Error()));
    }

    void libraryWithoutAllExportsNamesTheMissingOne()
    {
#ifndef KTF_PARTIAL_ENGINE_DIR
        // Builds that define no partial engine folder skip this check and do not fail it.
        QSKIP("no partial engine on this platform");
#else
        // A library called ktfengine that has ktfinit but none of the others.
        EngineLibrary engine(QStringLiteral(KTF_PARTIAL_ENGINE_DIR));
        QVERIFY(!engine.Load());
        // The library has ktfinit but lacks the rest, and the error must name SetKey.
        QVERIFY2(engine.Error().contains(QStringLiteral("SetKey")), qPrintable(engine.Error()));
#endif
    }
};

QTEST_MAIN(EngineLibraryTest)
#include "engine_library_test.moc"
