// The key layer of the key forms: Qt keys to virtual-key codes, and the character each code types.
#include "keyforms/key_rules.h"
#include "keyforms/virtual_keys.h"

#include <QTest>

using namespace keytwine;

class KeyInputTest : public QObject {
    Q_OBJECT
private slots:
    // Rows map a Qt key and its modifiers to a virtual-key code. Letters give 65–90 and digits
    // give 48–57. A shifted symbol gives its digit key's code: '#' gives 51, the code of '3'.
    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier;
        // clang-format off
        QTest::newRow("letter") << int(Qt::Key_A) << none << 65;
        QTest::newRow("letter with Shift") << int(Qt::Key_Z) << shift << 90;
        QTest::newRow("digit") << int(Qt::Key_3) << none << 51;
        QTest::newRow("Shift+3 as its symbol") << int(Qt::Key_NumberSign) << shift << 51;
        QTest::newRow("Shift+1 as its symbol") << int(Qt::Key_Exclam) << shift << 49;
        QTest::newRow("Shift+0 as its symbol") << int(Qt::Key_ParenRight) << shift << 48;
        // With the keypad modifier the digits give 96 + digit: keypad 0 is 96 and keypad 9 is 105.
        // Keypad operators take 106–111.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 96;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << keypad << 97;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << keypad << 105;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 106;
        // The same Qt key gives a different code by modifier: '*' gives 106 on the keypad but 56,
        // the 8 key, with Shift.
        QTest::newRow("main * (Shift+8)") << int(Qt::Key_Asterisk) << shift << 56;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << keypad << 107;
        QTest::newRow("main + (Shift+=)") << int(Qt::Key_Plus) << shift << 187;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << keypad << 109;
        QTest::newRow("main -") << int(Qt::Key_Minus) << none << 189;
        QTest::newRow("keypad point") << int(Qt::Key_Period) << keypad << 110;
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << keypad << 111;
        QTest::newRow("main /") << int(Qt::Key_Slash) << none << 191;
        QTest::newRow("?") << int(Qt::Key_Question) << shift << 191;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 13;
        // Keypad Home gives 36, the same code as the main Home key.
        QTest::newRow("keypad Home without NumLock") << int(Qt::Key_Home) << keypad << 36;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << 8;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << 32;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 33;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 34;
        QTest::newRow("End") << int(Qt::Key_End) << none << 35;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 36;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 37;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 38;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 39;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 40;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << none << 45;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 46;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << shift << 16;
        // Main-row punctuation takes 186–192 and 220. The shifted and unshifted symbols of one key
        // share a code, as ';' and ':' both give 186.
        QTest::newRow(";") << int(Qt::Key_Semicolon) << none << 186;
        QTest::newRow(":") << int(Qt::Key_Colon) << shift << 186;
        QTest::newRow(",") << int(Qt::Key_Comma) << none << 188;
        QTest::newRow("<") << int(Qt::Key_Less) << shift << 188;
        QTest::newRow("_") << int(Qt::Key_Underscore) << shift << 189;
        QTest::newRow(".") << int(Qt::Key_Period) << none << 190;
        QTest::newRow(">") << int(Qt::Key_Greater) << shift << 190;
        QTest::newRow("`") << int(Qt::Key_QuoteLeft) << none << 192;
        QTest::newRow("\\") << int(Qt::Key_Backslash) << none << 220;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 112;
        // A key with no code gives 0.
        QTest::newRow("no code") << int(Qt::Key_MediaPlay) << none << 0;
        // clang-format on
    }
    void virtualKeyCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QCOMPARE(VirtualKeyOf(qtKey, Qt::KeyboardModifiers(modifiers)), code);
    }

    // Rows map a code and the held modifiers to the typed character. An empty character means the
    // result must fail IsAcceptedKeyCharacter.
    void typedCharacters_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("modifiers"); // any of S, C, A
        QTest::addColumn<QString>("character"); // "" when the key is not accepted
        // clang-format off
        QTest::newRow("letter, no modifier") << 65 << "" << "a";
        QTest::newRow("letter with Shift") << 65 << "S" << "A";
        QTest::newRow("letter with Ctrl") << 65 << "C" << "A";
        QTest::newRow("letter with Alt") << 90 << "A" << "Z";
        QTest::newRow("digit") << 51 << "" << "3";
        // Shift alone turns 3 to 6 into symbols. Shift with Ctrl keeps the digit, and Shift+1 also
        // stays '1'.
        QTest::newRow("Shift+3") << 51 << "S" << "#";
        QTest::newRow("Shift+Ctrl+3 is not Shift only") << 51 << "SC" << "3";
        QTest::newRow("Shift+1 stays a digit") << 49 << "S" << "1";
        QTest::newRow("Shift+4") << 52 << "S" << "$";
        QTest::newRow("Shift+5") << 53 << "S" << "%";
        QTest::newRow("Shift+6") << 54 << "S" << "&";
        // Codes 97–105 and 112 are the ASCII values of 'a'–'i' and 'p', and those are the letters
        // they type. Keypad 0, code 96, is refused.
        QTest::newRow("keypad 1 types a") << 97 << "" << "a";
        QTest::newRow("keypad 9 types i") << 105 << "" << "i";
        QTest::newRow("keypad 9 with Shift") << 105 << "S" << "I";
        QTest::newRow("keypad 0 refused") << 96 << "" << "";
        // Some editing keys type symbols, while Right, Down, Page Up, Page Down, Backspace and
        // Shift alone are refused.
        QTest::newRow("Left types %") << 37 << "" << "%";
        QTest::newRow("Up types &") << 38 << "" << "&";
        QTest::newRow("Home types $") << 36 << "" << "$";
        QTest::newRow("End types #") << 35 << "" << "#";
        QTest::newRow("Insert types -") << 45 << "" << "-";
        QTest::newRow("Delete types .") << 46 << "" << ".";
        QTest::newRow("Right refused") << 39 << "" << "";
        QTest::newRow("Down refused") << 40 << "" << "";
        QTest::newRow("Page Up refused") << 33 << "" << "";
        QTest::newRow("Page Down refused") << 34 << "" << "";
        QTest::newRow("Backspace refused") << 8 << "" << "";
        QTest::newRow("Shift alone refused") << 16 << "S" << "";
        QTest::newRow("Space") << 32 << "" << " ";
        QTest::newRow("keypad /") << 111 << "C" << "/";
        // The / key types '/' and with Shift types '?', but with Ctrl it is refused.
        QTest::newRow("/ key") << 191 << "" << "/";
        QTest::newRow("? key") << 191 << "S" << "?";
        QTest::newRow("/ key with Ctrl refused") << 191 << "C" << "";
        QTest::newRow("@ key") << 192 << "" << "@";
        // The comma key is refused unshifted, but with Shift it types '<'.
        QTest::newRow("comma refused") << 188 << "" << "";
        QTest::newRow("<") << 188 << "S" << "<";
        QTest::newRow(">") << 190 << "S" << ">";
        QTest::newRow("point") << 190 << "" << ".";
        QTest::newRow("keypad +") << 107 << "" << "+";
        QTest::newRow("Shift+; key") << 187 << "S" << "+";
        QTest::newRow("keypad -") << 109 << "A" << "-";
        QTest::newRow("- key") << 189 << "" << "-";
        QTest::newRow("= on Shift+-") << 189 << "S" << "=";
        QTest::newRow("yen-backslash key") << 226 << "" << "\\";
        QTest::newRow("underscore key") << 226 << "S" << "_";
        QTest::newRow("keypad *") << 106 << "" << "*";
        QTest::newRow("Shift+: key") << 186 << "S" << "*";
        QTest::newRow("keypad point") << 110 << "" << ".";
        QTest::newRow("F1 (p) is a letter") << 112 << "" << "p";
        // clang-format on
    }
    void typedCharacters()
    {
        QFETCH(int, code);
        QFETCH(QString, modifiers);
        QFETCH(QString, character);
        // Each letter S, C or A in the row sets Shift, Ctrl or Alt.
        const KeyModifiers held{modifiers.contains('S'), modifiers.contains('C'), modifiers.contains('A')};
        const QChar ch = KeyDownCharacter(code, held);
        // For refused rows only rejection is checked, so the character that comes back may be
        // anything.
        if (character.isEmpty())
            QVERIFY2(!IsAcceptedKeyCharacter(ch), qPrintable(QString(ch)));
        else {
            QVERIFY(IsAcceptedKeyCharacter(ch));
            QCOMPARE(QString(ch), character);
        }
    }
};

QTEST_MAIN(KeyInputTest)
#include "key_input_test.moc"
