// The application's scrambler copies give what the engine's exports give for the same texts, and the
// inverse of each restores its input.
#include "platform/dynamic_library.h"
#include "scramble/app_scramblers.h"

#include <QCoreApplication>
#include <QTest>

using namespace keytwine;

namespace {

// Opens the engine library found beside the test program and resolves the five exports that the
// application's copies are compared against.
struct EngineScramblers {
    DynamicLibrary library;
    int (*SetKey)(const char*) = nullptr;
    const char* (*Xfar1)(const char*) = nullptr;
    const char* (*RXfar1)(const char*) = nullptr;
    const char* (*XfarW)(const char*) = nullptr;
    const char* (*RXfarW)(const char*) = nullptr;

    bool Load()
    {
        // FileNameOf gives the platform's file name for the library's base name.
        const QString path =
            QCoreApplication::applicationDirPath() + '/' + DynamicLibrary::FileNameOf(QStringLiteral("ktfengine"));
        if (!library.Open(path))
            return false;
        SetKey = reinterpret_cast<int (*)(const char*)>(library.Symbol("SetKey"));
        Xfar1 = reinterpret_cast<const char* (*)(const char*)>(library.Symbol("Xfar1"));
        RXfar1 = reinterpret_cast<const char* (*)(const char*)>(library.Symbol("RXfar1"));
        XfarW = reinterpret_cast<const char* (*)(const char*)>(library.Symbol("XfarW"));
        RXfarW = reinterpret_cast<const char* (*)(const char*)>(library.Symbol("RXfarW"));
        // Load succeeds only when the library opens and all five symbols resolve.
        return SetKey && Xfar1 && RXfar1 && XfarW && RXfarW;
    }
};

} // namespace

// Compares each application function with the engine export for the same input, and checks that
// each pair of functions undoes the other.
class ScramblersTest : public QObject {
    Q_OBJECT
    EngineScramblers engine_;

private slots:
    // If the engine cannot be loaded, the library's error is printed and no test function runs.
    void initTestCase() { QVERIFY2(engine_.Load(), qPrintable(engine_.library.Error())); }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("password");
        QTest::newRow("one character") << "A"
                                       << "k";
        QTest::newRow("theory record") << "KEY :pass word"
                                       << "x";
        QTest::newRow("keyword line") << "PASS:Keyword-22_chars.long"
                                      << "Theory16chars#$%";
        QTest::newRow("settings record") << "ERASE:0/AUTH:/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/"
                                         << "a1";
        QTest::newRow("every printable")
            << QString::fromLatin1(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghij"
                                   "klmnopqrstuvwxyz{|}~")
            << "Zz9";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, password);
        // The engine takes bytes, so the text is passed as Latin-1; every row holds only printable
        // ASCII.
        const QByteArray bytes = text.toLatin1();
        QCOMPARE(AppXfar1(text), QString::fromLatin1(engine_.Xfar1(bytes.constData())));
        // Checked in both orders, so that each function undoes the other on any of these texts.
        QCOMPARE(AppRXfar1(AppXfar1(text)), text);
        QCOMPARE(AppXfar1(AppRXfar1(text)), text);

        // The engine takes its password through SetKey before the keyed calls, while the
        // application's functions take it as an argument.
        engine_.SetKey(password.toLatin1().constData());
        QCOMPARE(AppXfarW(text, password), QString::fromLatin1(engine_.XfarW(bytes.constData())));
        QCOMPARE(AppRXfarW(text, password), QString::fromLatin1(engine_.RXfarW(bytes.constData())));
        QCOMPARE(AppRXfarW(AppXfarW(text, password), password), text);
    }

    void keyedShiftKeepsOtherCharactersAndTheirPlaces()
    {
        // The hyphen is passed over and consumes no password position.
        QCOMPARE(AppXfarW(QStringLiteral("AB-CD"), QStringLiteral("\x01")).at(2), QLatin1Char('-'));
        QCOMPARE(AppXfarW(QStringLiteral("AB-CD"), QStringLiteral("\x01")), QStringLiteral("9A-BC"));
        // An empty password leaves the text unchanged.
        QCOMPARE(AppXfarW(QStringLiteral("text"), QString()), QStringLiteral("text"));
    }
};

QTEST_MAIN(ScramblersTest)
#include "scramblers_test.moc"
