// The user authentication: the keys the start-up dialog collects, the code entry on the main window,
// the start-up check and the reminder.
#include "app_test_support.h"
#include "auth/auth_entry.h"
#include "auth/auth_keys.h"
#include "auth/startup_auth.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace keytwine;

// Lets a QTest data column hold Qt::KeyboardModifiers, as dialogKeys_data needs.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The four boxes, the check box and the explanation label as the main window has them.
struct EntryControls {
    // entry is declared after the widgets it takes, so they already exist when this initializer
    // runs.
    explicit EntryControls(ApplicationState& state) : entry(state, chkUser, boxes, explanation) {}

    // The controls are children of window, which is declared first and so destroyed last, after
    // entry.
    QWidget window;
    QCheckBox* chkUser = new QCheckBox(&window);
    std::array<QLineEdit*, 4> boxes{new QLineEdit(&window), new QLineEdit(&window), new QLineEdit(&window),
                                    new QLineEdit(&window)};
    QLabel* explanation = new QLabel(&window);
    AuthEntry entry;

    // An empty box shows as "_", so "____" means all four boxes are blank.
    QString Boxes() const
    {
        QString shown;
        for (QLineEdit* box : boxes)
            shown += box->text().isEmpty() ? QStringLiteral("_") : box->text();
        return shown;
    }
};

// Types keys into the dialog's password box as soon as the dialog is up, then presses Enter. The box
// shows one "*" for every key it received, whether collected or not.
void TypeIntoDialogSoon(const QString& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The lambda expects a modal dialog to be up when it runs, so it must be armed just before the
    // call that opens the dialog.
    QTimer::singleShot(0, [keys, modifiers] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("txtPASSWORD"));
        QVERIFY(box != nullptr);
        for (QChar c : keys)
            QTest::keyClick(box, c.toLatin1(), modifiers);
        // The shown text is read before Return closes the dialog. The comparison waits until after
        // Return, so a mismatch still leaves the dialog closed.
        const QString shown = box->displayText();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(shown, QString(keys.size(), QLatin1Char('*')));
    });
}

} // namespace

class AuthTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture per test keeps state, folder and recorded messages from carrying over.
    void init() { fixture_ = std::make_unique<test::AppFixture>(); }
    void cleanup() { fixture_.reset(); }

    void dialogKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("effect");
        const auto none = Qt::KeyboardModifiers(Qt::NoModifier);
        const auto keypad = Qt::KeyboardModifiers(Qt::KeypadModifier);
        // clang-format off
        QTest::newRow("main keyboard digit") << "12" << int(Qt::Key_7) << none << "127" << int(AuthKeyEffect::Collected);
        // Same key code as the row above; only the keypad modifier makes it ignored.
        QTest::newRow("keypad digit") << "12" << int(Qt::Key_7) << keypad << "12" << int(AuthKeyEffect::Ignored);
        QTest::newRow("letter arrives in upper case") << "" << int(Qt::Key_Q) << none << "Q" << int(AuthKeyEffect::Collected);
        QTest::newRow("backspace") << "12" << int(Qt::Key_Backspace) << none << "1" << int(AuthKeyEffect::Erased);
        // Backspace with nothing typed is ignored, not reported as an erase.
        QTest::newRow("backspace on nothing") << "" << int(Qt::Key_Backspace) << none << "" << int(AuthKeyEffect::Ignored);
        QTest::newRow("enter closes") << "1234" << int(Qt::Key_Return) << none << "1234" << int(AuthKeyEffect::Close);
        QTest::newRow("keypad enter closes") << "1234" << int(Qt::Key_Enter) << keypad << "1234" << int(AuthKeyEffect::Close);
        QTest::newRow("arrow") << "1" << int(Qt::Key_Left) << none << "1" << int(AuthKeyEffect::Ignored);
        QTest::newRow("shift") << "" << int(Qt::Key_Shift) << none << "" << int(AuthKeyEffect::Ignored);
        QTest::newRow("punctuation") << "1" << int(Qt::Key_Colon) << none << "1" << int(AuthKeyEffect::Ignored);
        // clang-format on
    }

    void dialogKeys()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, after);
        QFETCH(int, effect);
        QString typed = before;
        // ApplyAuthKey edits typed in place, so both its effect and the resulting text are
        // checked.
        QCOMPARE(int(ApplyAuthKey(typed, key, modifiers)), effect);
        QCOMPARE(typed, after);
    }

    void checkingStartsAnEntryThatEndsAtTheFourthBox()
    {
        EntryControls controls(fixture_->state);
        fixture_->state.AuthState = -1;
        fixture_->state.AuthCode = QStringLiteral("9999");
        controls.chkUser->setChecked(true);
        // Starting from -1, checking the box moves the state to 0 and forgets the stored code.
        QCOMPARE(fixture_->state.AuthState, qint16(0));
        QVERIFY(fixture_->state.AuthCode.isEmpty());
        QCOMPARE(controls.explanation->text(), LoadText(341));

        // A sign is refused and erased; a capital letter is taken in lower case.
        controls.boxes[0]->setText(QStringLiteral("4"));
        controls.boxes[1]->setText(QStringLiteral("!"));
        QCOMPARE(controls.boxes[1]->text(), QString());
        controls.boxes[1]->setText(QStringLiteral("K"));
        controls.boxes[2]->setText(QStringLiteral("2"));
        // Filling three boxes leaves them enabled; they lock only when the fourth is filled.
        QVERIFY(controls.boxes[0]->isEnabled());
        controls.boxes[3]->setText(QStringLiteral("0"));
        // The "K" typed in the second box is stored as "k".
        QCOMPARE(fixture_->state.AuthCode, QStringLiteral("4k20"));
        for (QLineEdit* box : controls.boxes)
            QVERIFY(!box->isEnabled());
        QCOMPARE(controls.explanation->text(), LoadText(342));
    }

    void uncheckingForgetsTheCodeAndClearsTheBoxes()
    {
        EntryControls controls(fixture_->state);
        fixture_->state.AuthState = -1;
        controls.chkUser->setChecked(true);
        for (int i = 0; i < 4; ++i)
            controls.boxes[i]->setText(QString::number(i + 1));
        controls.chkUser->setChecked(false);
        QVERIFY(fixture_->state.AuthCode.isEmpty());
        // Unchecking returns the state to -1.
        QCOMPARE(fixture_->state.AuthState, qint16(-1));
        QCOMPARE(controls.Boxes(), QStringLiteral("____"));
        for (QLineEdit* box : controls.boxes)
            QVERIFY(!box->isEnabled());
        QCOMPARE(controls.explanation->text(), QString());
    }

    void aChangeAfterAShownCodeStartsAFreshCode()
    {
        EntryControls controls(fixture_->state);
        fixture_->state.AuthCode = QStringLiteral("1234");
        controls.entry.ShowVerifiedCode(fixture_->state.AuthCode);
        // The state is set to -1 after showing the code, because at -2 edits are ignored (see
        // programChangesDoNothingWhileSuspended).
        fixture_->state.AuthState = -1;
        QCOMPARE(controls.Boxes(), QStringLiteral("1234"));
        QVERIFY(controls.chkUser->isChecked());

        // Any change to a shown code, here two characters in one box, clears all four boxes and
        // forgets the code.
        controls.boxes[2]->setText(QStringLiteral("35"));
        QCOMPARE(controls.Boxes(), QStringLiteral("____"));
        QVERIFY(fixture_->state.AuthCode.isEmpty());
        for (int i = 0; i < 4; ++i)
            controls.boxes[i]->setText(QString::number(5 + i));
        QCOMPARE(fixture_->state.AuthCode, QStringLiteral("5678"));
    }

    void programChangesDoNothingWhileSuspended()
    {
        EntryControls controls(fixture_->state);
        // At -2, neither checking the box nor typing changes the stored code.
        fixture_->state.AuthState = -2;
        fixture_->state.AuthCode = QStringLiteral("1234");
        controls.chkUser->setChecked(true);
        controls.boxes[0]->setText(QStringLiteral("7"));
        QCOMPARE(fixture_->state.AuthCode, QStringLiteral("1234"));
        controls.chkUser->setChecked(false);
        QCOMPARE(fixture_->state.AuthCode, QStringLiteral("1234"));
    }

    void startupDropsACodeThatIsNotFourLong_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kept");
        // Only a code of exactly four characters survives.
        QTest::newRow("four") << "1234"
                              << "1234";
        QTest::newRow("three") << "123"
                               << "";
        QTest::newRow("six") << "123456"
                             << "";
        QTest::newRow("none") << ""
                              << "";
    }

    void startupDropsACodeThatIsNotFourLong()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kept);
        fixture_->state.AuthCode = stored;
        DropMalformedAuthCode(fixture_->state);
        QCOMPARE(fixture_->state.AuthCode, kept);
    }

    void noCodeShowsNoDialog()
    {
        EntryControls controls(fixture_->state);
        // No typing is armed, so the test depends on no dialog opening.
        QCOMPARE(CheckAuthCode(fixture_->state, controls.entry), AuthOutcome::NoCode);
        QVERIFY(!controls.chkUser->isChecked());
    }

    void rightCodeShowsItAndChecksTheBox()
    {
        EntryControls controls(fixture_->state);
        fixture_->state.AuthCode = QStringLiteral("2468");
        TypeIntoDialogSoon(QStringLiteral("2468"));
        QCOMPARE(CheckAuthCode(fixture_->state, controls.entry), AuthOutcome::Matched);
        QCOMPARE(controls.Boxes(), QStringLiteral("2468"));
        QVERIFY(controls.chkUser->isChecked());
        // After a match, the state is -2, so the program's own filling of the boxes is ignored.
        QCOMPARE(fixture_->state.AuthState, qint16(-2));
    }

    void keypadDigitsDoNotCount()
    {
        EntryControls controls(fixture_->state);
        fixture_->state.AuthCode = QStringLiteral("2468");
        // Keypad digits are not collected, so Return closes on an empty entry and the check fails,
        // even though the box shows four stars.
        TypeIntoDialogSoon(QStringLiteral("2468"), Qt::KeypadModifier);
        QCOMPARE(CheckAuthCode(fixture_->state, controls.entry), AuthOutcome::Mismatched);
        QVERIFY(fixture_->state.TypedKeys.isEmpty());
        QVERIFY(!controls.chkUser->isChecked());
    }

    void reminderNamesTheCode()
    {
        fixture_->state.AuthCode = QStringLiteral("1357");
        RemindAuthCode(fixture_->state, nullptr);
        QCOMPARE(fixture_->messages.Messages().size(), 1);
        // The expected text is built from the same loaded texts, so the check does not depend on
        // their wording.
        QCOMPARE(fixture_->messages.LastText(), LoadText(344) + QStringLiteral("1357") + LoadText(345));
        QCOMPARE(fixture_->messages.LastTitle(), QStringLiteral("Keytwine User Authentication"));
    }

private:
    std::unique_ptr<test::AppFixture> fixture_;
};

QTEST_MAIN(AuthTest)
#include "auth_test.moc"
