// frmKey and frmPass driven by key events, the two key stores, and the key buttons of the main window.
#include "app_test_support.h"
#include "keyforms/key_form.h"
#include "keyforms/key_records.h"
#include "mainwindow/frm_cipher.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace keytwine;
using test::Control;

namespace {

// One key press: the Qt key, its modifiers, and the box that has the focus first (-1: wherever it is).
struct Stroke {
    // The Qt key sent to the target widget.
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // When 0 or more, this box gets the focus before the key is sent.
    int focusBox = -1;
};
using Strokes = QList<Stroke>;

// Qt::Key_A to Key_Z take consecutive values, so a letter maps by its offset from 'A' after
// upper-casing: 'c' gives Key_A + 2, which is Key_C.
Strokes Letters(const QString& text)
{
    Strokes strokes;
    for (const QChar c : text)
        strokes.append(Stroke{Qt::Key_A + (c.toUpper().unicode() - 'A')});
    return strokes;
}

// The key goes to the focused widget, or to box 0 when nothing has focus. The loop stops once the
// form accepts, because filling the last box registers at once and closes the form.
void Type(KeyForm& form, const Strokes& strokes)
{
    for (const Stroke& stroke : strokes) {
        if (stroke.focusBox >= 0)
            form.Box(stroke.focusBox)->setFocus();
        QWidget* target = form.focusWidget() != nullptr ? form.focusWidget() : form.Box(0);
        QTest::keyClick(target, static_cast<Qt::Key>(stroke.key), stroke.modifiers);
        if (form.result() == QDialog::Accepted)
            break;
    }
}

// Passes no readable flag, so only the value matters: an empty optional means no theory record.
std::optional<QString> StoredTheoryPassword()
{
    return ReadTheoryRecord(nullptr);
}

} // namespace

// Registers Strokes with the meta-type system so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Strokes)

class KeyFormsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AppFixture> fixture_;

private slots:
    // Each test function gets a fresh fixture, built before it runs and destroyed after it.
    void init() { fixture_ = std::make_unique<test::AppFixture>(); }
    void cleanup() { fixture_.reset(); }

    // Rows give the keys and the text that OK stores. Shift+1 stays '1'. Keypad 1 and 9 type 'a'
    // and 'i', and the refused keypad 0 leaves a blank, so the result is "ai ". Left, Up, Home,
    // End, Insert and Delete type %, &, $, #, - and . in that order. Right and Backspace blank
    // their box, which gives the trailing space.
    void theoryPasswordFormTyping_data()
    {
        QTest::addColumn<Strokes>("strokes");
        QTest::addColumn<QString>("stored");
        const auto shift = Qt::ShiftModifier;
        const auto keypad = Qt::KeypadModifier;
        QTest::newRow("three letters") << Letters("abc") << "abc";
        QTest::newRow("modifiers give upper case")
            << Strokes{{Qt::Key_A, shift}, {Qt::Key_B, Qt::ControlModifier}, {Qt::Key_C}} << "ABc";
        QTest::newRow("Shift+3 and Shift+1") << Strokes{{Qt::Key_NumberSign, shift}, {Qt::Key_Exclam, shift}} << "#1";
        QTest::newRow("keypad digits, keypad 0 refused")
            << Strokes{{Qt::Key_1, keypad}, {Qt::Key_9, keypad}, {Qt::Key_0, keypad}} << "ai ";
        QTest::newRow("editing keys that type")
            << Strokes{{Qt::Key_Left}, {Qt::Key_Up}, {Qt::Key_Home}, {Qt::Key_End}, {Qt::Key_Insert}, {Qt::Key_Delete}}
            << "%&$#-.";
        QTest::newRow("Right arrow blanks its box") << Strokes{{Qt::Key_X}, {Qt::Key_Right}} << "x ";
        QTest::newRow("Backspace blanks its box") << Strokes{{Qt::Key_Q}, {Qt::Key_Backspace}} << "q ";
        QTest::newRow("first key goes to box 0") << Strokes{{Qt::Key_X, Qt::NoModifier, 5}} << "x ";
        QTest::newRow("empty box in between is skipped")
            << Strokes{{Qt::Key_A}, {Qt::Key_B}, {Qt::Key_D, Qt::NoModifier, 3}} << "abd";
        QTest::newRow("typing over box 0 again")
            << Strokes{{Qt::Key_A}, {Qt::Key_B}, {Qt::Key_Z, Qt::NoModifier, 0}} << "zb";
    }
    void theoryPasswordFormTyping()
    {
        QFETCH(Strokes, strokes);
        QFETCH(QString, stored);
        // An older record is written first, so the check shows that OK replaces it.
        QVERIFY(WriteTheoryRecord(QStringLiteral("previous"), nullptr));
        KeyForm form(KeyForm::Kind::Theory, fixture_->state);
        form.show();
        Type(form, strokes);
        // No row fills the last box, so the form must still be open until cmdNameOk is clicked.
        QVERIFY(form.result() != QDialog::Accepted);
        form.findChild<QPushButton*>(QStringLiteral("cmdNameOk"))->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(StoredTheoryPassword().value_or(QStringLiteral("<none>")), stored);
        QString record;
        QVERIFY(ReadUserValue(TheoryRecordValuePath(), record));
        // The raw user value is AppXfar1 applied to "KEY :" followed by the password. For "abc"
        // the stored value is AppXfar1("KEY :abc").
        QCOMPARE(record, AppXfar1(QStringLiteral("KEY :") + stored));
    }

    void lastBoxRegistersAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        // With 15 letters typed the form is still open, and the 16th letter alone registers it.
        QTest::newRow("16th character of frmKey") << int(KeyForm::Kind::Theory) << "abcdefghijklmnop";
        QTest::newRow("22nd character of frmPass") << int(KeyForm::Kind::Keyword) << "abcdefghijklmnopqrstuv";
    }
    void lastBoxRegistersAtOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        // The keyword file is keyed with the theory password, so one must be set before frmPass
        // stores anything.
        fixture_->state.TheoryPassword = QStringLiteral("Th3ory");
        KeyForm form(static_cast<KeyForm::Kind>(kind), fixture_->state);
        form.show();
        Type(form, Letters(typed.chopped(1)));
        QVERIFY(form.result() != QDialog::Accepted);
        Type(form, Letters(typed.right(1)));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.isHidden());
        // Each kind is read back from its own store. The keyword file is decoded with the same
        // theory password that the form used.
        const std::optional<QString> stored = static_cast<KeyForm::Kind>(kind) == KeyForm::Kind::Theory
                                                  ? StoredTheoryPassword()
                                                  : ReadKeywordFile(fixture_->state.TheoryPassword);
        QCOMPARE(stored.value_or(QString()), typed);
    }

    void emptyFirstBoxStoresNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("frmKey") << int(KeyForm::Kind::Theory);
        QTest::newRow("frmPass") << int(KeyForm::Kind::Keyword);
    }
    void emptyFirstBoxStoresNothing()
    {
        QFETCH(int, kind);
        fixture_->state.TheoryPassword = QStringLiteral("t");
        KeyForm form(static_cast<KeyForm::Kind>(kind), fixture_->state);
        form.show();
        // Only box 1 holds text while box 0 stays empty, and Register refuses that with a notice.
        form.Box(1)->setText(QStringLiteral("x"));
        form.Register();
        QCOMPARE(fixture_->messages.LastText(), QStringLiteral("Not input Name yet."));
        QCOMPARE(fixture_->messages.LastTitle(), QStringLiteral("Notice"));
        QVERIFY(form.isVisible());
        QVERIFY(!StoredTheoryPassword().has_value());
        // Neither store may be created, so both are checked whatever the kind.
        QVERIFY(!QFile::exists(KeywordFilePath()));
    }

    void cancelStoresNothing()
    {
        KeyForm form(KeyForm::Kind::Theory, fixture_->state);
        form.show();
        Type(form, Letters("abc"));
        // Cancel rejects the dialog even though three letters were typed.
        form.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(!StoredTheoryPassword().has_value());
    }

    void unwritableStoresAreReportedAndTheFormStaysOpen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("record k") << int(KeyForm::Kind::Theory);
        QTest::newRow("PASS.DI") << int(KeyForm::Kind::Keyword);
    }
    void unwritableStoresAreReportedAndTheFormStaysOpen()
    {
        QFETCH(int, kind);
        fixture_->state.TheoryPassword = QStringLiteral("t");
        // A plain file stands where the data folder must go, so creating the folder fails with
        // "Not a directory".
        test::WriteFile(fixture_->config.Path(), QStringLiteral("keytwine"), "not a folder");
        KeyForm form(static_cast<KeyForm::Kind>(kind), fixture_->state);
        form.show();
        Type(form, Letters("abc"));
        form.Register();
        QVERIFY(form.isVisible());
        QVERIFY(form.result() != QDialog::Accepted);
        QVERIFY2(fixture_->messages.LastText().contains(fixture_->config.DataFolder()),
                 qPrintable(fixture_->messages.LastText()));
        QVERIFY2(fixture_->messages.LastText().contains(QStringLiteral("Not a directory")),
                 qPrintable(fixture_->messages.LastText()));
        // Still usable: once the folder can be made, Register succeeds.
        QVERIFY(QFile::remove(fixture_->config.DataFolder()));
        form.Register();
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // Decoding runs in reverse: AppRXfar1 first, then AppRXfarW with the theory password, which
    // must give "PASS:kwd".
    void keywordFileHoldsOneScrambledLine()
    {
        fixture_->state.TheoryPassword = QStringLiteral("Pw9");
        KeyForm form(KeyForm::Kind::Keyword, fixture_->state);
        form.show();
        Type(form, Letters("kwd"));
        form.Register();
        QFile file(KeywordFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.endsWith("\r\n"));
        // Exactly one line, ended by CRLF.
        QCOMPARE(content.count('\n'), 1);
        const QString line = QString::fromUtf8(content.chopped(2));
        QCOMPARE(AppRXfarW(AppRXfar1(line), QStringLiteral("Pw9")), QStringLiteral("PASS:kwd"));
        // Neither group nor others may read the file.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    // ---- The key buttons of the main window ----

    void keyButtonsRegisterBothKeys()
    {
        // The runner stands in for the modal key forms. Each call takes the next entry of
        // typedKeys: the theory form gets "theory" first, then the keyword form gets "keyword".
        FrmCipher window(fixture_->state);
        QStringList typedKeys = {QStringLiteral("theory"), QStringLiteral("keyword")};
        window.SetKeyFormRunner([&](FrmCipher::KeyFormKind kind, QWidget*) {
            KeyForm form(kind == FrmCipher::KeyFormKind::TheoryPassword ? KeyForm::Kind::Theory
                                                                        : KeyForm::Kind::Keyword,
                         fixture_->state);
            form.show();
            Type(form, Letters(typedKeys.takeFirst()));
            form.Register();
        });
        window.NormalMode();
        // Without keys the GO button stays hidden.
        QVERIFY(Control<QPushButton>(window, "cmdGO")->isHidden());

        // The button is enabled by hand to show that the click is refused before a theory password
        // exists. typedKeys keeping both entries proves the runner never ran.
        Control<QPushButton>(window, "cmdPWDIN")->setEnabled(true);
        window.CmdPwdinClick();
        QCOMPARE(fixture_->messages.LastText(), QStringLiteral("Please enter 'Password for theory' first."));
        QCOMPARE(typedKeys.size(), 2);

        Control<QPushButton>(window, "cmdWay")->click();
        QCOMPARE(fixture_->state.TheoryPassword, QStringLiteral("theory"));
        QVERIFY(Control<QPushButton>(window, "cmdPWDIN")->isEnabled());
        // A theory password alone enables PWDIN but still leaves GO hidden.
        QVERIFY(Control<QPushButton>(window, "cmdGO")->isHidden());

        Control<QPushButton>(window, "cmdPWDIN")->click();
        QCOMPARE(fixture_->state.EncryptionKeyword, QStringLiteral("keyword"));
        // Both keys show GO and Read.
        QVERIFY(!Control<QPushButton>(window, "cmdGO")->isHidden());
        QVERIFY(!Control<QPushButton>(window, "cmdRead")->isHidden());
    }

    void cancelledFirstEntryKeepsThePassword()
    {
        FrmCipher window(fixture_->state);
        // The runner does nothing, as if each form had closed without storing.
        window.SetKeyFormRunner([](FrmCipher::KeyFormKind, QWidget*) {});
        fixture_->state.TheoryPassword = QStringLiteral("held");
        window.CmdWayClick();
        QCOMPARE(fixture_->messages.LastText(),
                 QStringLiteral("The \"Password for theory\" is empty. Please Enter it."));
        QCOMPARE(fixture_->messages.LastTitle(), QStringLiteral("Notice"));
        // The store is empty, so the notice appears, but the password already in memory is kept.
        QCOMPARE(fixture_->state.TheoryPassword, QStringLiteral("held"));

        // No keyword file after frmPass closes: the keyword keeps its value.
        fixture_->state.EncryptionKeyword = QStringLiteral("kept");
        window.CmdPwdinClick();
        QCOMPARE(fixture_->state.EncryptionKeyword, QStringLiteral("kept"));
    }

    void newTheoryPasswordRewritesTheKeywordFile()
    {
        fixture_->state.TheoryPassword = QStringLiteral("OldTheory1");
        fixture_->state.EncryptionKeyword = QStringLiteral("My-Keyword_22");
        QVERIFY(WriteKeywordFile(fixture_->state.EncryptionKeyword, fixture_->state.TheoryPassword, nullptr));
        FrmCipher window(fixture_->state);
        window.SetKeyFormRunner([](FrmCipher::KeyFormKind, QWidget*) {
            // The runner writes a new theory record, as the form's OK would.
            QVERIFY(WriteTheoryRecord(QStringLiteral("New7Theory"), nullptr));
        });
        window.CmdWayClick();
        QCOMPARE(fixture_->state.TheoryPassword, QStringLiteral("New7Theory"));
        // CmdWayClick re-encodes the keyword file under the new password, so it reads back with
        // "New7Theory".
        QCOMPARE(ReadKeywordFile(QStringLiteral("New7Theory")).value_or(QString()), QStringLiteral("My-Keyword_22"));

        fixture_->state.EncryptionKeyword.clear();
        // ReadKeyword reloads the keyword from the rewritten file.
        window.ReadKeyword();
        QCOMPARE(fixture_->state.EncryptionKeyword, QStringLiteral("My-Keyword_22"));
    }

    void lastMatchingKeywordLineWins()
    {
        const QString theory = QStringLiteral("abc");
        QVERIFY(EnsureDataFolderForTest());
        // Two lines match the theory password, with a noise line between them.
        test::WriteFile(fixture_->config.DataFolder(), QStringLiteral("PASS.DI"),
                        (KeywordLine(QStringLiteral("first"), theory) + "\r\nnoise\r\n" +
                         KeywordLine(QStringLiteral("second"), theory) + "\r\n")
                            .toUtf8());
        // Reading keeps the last matching line, so "second" wins over "first".
        QCOMPARE(ReadKeywordFile(theory).value_or(QString()), QStringLiteral("second"));
    }

private:
    // mkpath makes the folder and its parents, and it returns true when they already exist.
    bool EnsureDataFolderForTest() { return QDir().mkpath(fixture_->config.DataFolder()); }
};

QTEST_MAIN(KeyFormsTest)
#include "key_forms_test.moc"
