// The numbered texts: looked up by number in either language, chosen by the interface language.
#include "texts/texts.h"

#include <QLocale>
#include <QSet>
#include <QTest>

using namespace keytwine;

// Checks that LoadText returns each numbered text exactly, in either language or in the current
// one, and that the language is picked from a locale.
class TextsTest : public QObject {
    Q_OBJECT
private slots:
    void textsByNumberInBothLanguages_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        // Each row compares whole strings exactly, so leading and trailing blanks, escaped quotes,
        // a lone backslash and the full-width blank in 366 must all be kept as stored.
        QTest::newRow("form caption") << 110 << "Encrypt Theory Selection Password"
                                      << "暗号化方式パスワード登録";
        QTest::newRow("leading blank") << 130 << " was already Encrypted."
                                       << "暗号化終了";
        QTest::newRow("one backslash") << 131 << "\\"
                                       << "\\";
        QTest::newRow("quotes inside") << 153 << "The \"Password for theory\" is empty. Please Enter it."
                                       << "暗号化方式パスワードが未入力です。入力してください。";
        QTest::newRow("misspelt as shown") << 309 << "Configration"
                                           << "設定変更";
        QTest::newRow("font name") << 334 << "MS Sans Sherif"
                                   << "ＭＳ Ｐ明朝";
        QTest::newRow("version name") << 339 << "English"
                                      << "Japanese";
        QTest::newRow("trailing blank") << 346 << "Quillmark Version"
                                        << "Quillmark版 ";
        QTest::newRow("level extension") << 365 << ".KT3"
                                         << ".KT3";
        QTest::newRow("same in both") << 360 << "Encrypted File"
                                      << "Encrypted File";
        QTest::newRow("full-width blank") << 366 << "KT3(Highest)"
                                          << "KT3　（最高セキュリティ）";
        QTest::newRow("character set") << 362 << "0"
                                       << "128";
        QTest::newRow("unused number") << 114 << ""
                                       << "";
    }
    void textsByNumberInBothLanguages()
    {
        QFETCH(int, number);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        QCOMPARE(LoadText(number, Language::English), english);
        QCOMPARE(LoadText(number, Language::Japanese), japanese);
    }

    void bothTablesHoldTheSameNumbersInOrder()
    {
        int englishCount = 0;
        int japaneseCount = 0;
        const NumberedText* english = EnglishTexts(englishCount);
        const NumberedText* japanese = JapaneseTexts(japaneseCount);
        // The counts are compared first, so the loop never reads past the end of the shorter
        // table.
        QCOMPARE(englishCount, japaneseCount);
        for (int i = 0; i < englishCount; ++i) {
            QCOMPARE(english[i].number, japanese[i].number);
            if (i > 0)
                QVERIFY2(english[i - 1].number < english[i].number, "table not sorted by number");
            QVERIFY(!LoadText(english[i].number, Language::English).isEmpty());
            QVERIFY(!LoadText(english[i].number, Language::Japanese).isEmpty());
        }
    }

    void languageFollowsTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("Japanese") << "ja_JP" << true;
        QTest::newRow("English") << "en_US" << false;
        // Any locale other than Japanese, here de_DE, must not choose Japanese.
        QTest::newRow("neither") << "de_DE" << false;
    }
    void languageFollowsTheInterfaceLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, japanese);
        QCOMPARE(LanguageForLocale(QLocale(locale)) == Language::Japanese, japanese);
    }

    // SetLanguage changes the language used by the one-argument LoadText for the whole process.
    // Text 339 differs by language, so it shows which table was used, and the last call leaves
    // English set.
    void currentLanguageIsUsedByPlainLookups()
    {
        SetLanguage(Language::Japanese);
        QCOMPARE(LoadText(339), QStringLiteral("Japanese"));
        QCOMPARE(LoadText(127), QStringLiteral("終了"));
        SetLanguage(Language::English);
        QCOMPARE(LoadText(339), QStringLiteral("English"));
        QCOMPARE(LoadText(127), QStringLiteral("Quit"));
    }
};

QTEST_MAIN(TextsTest)
#include "texts_test.moc"
