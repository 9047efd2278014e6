// The Qt front end under the offscreen platform: the dialogs driven by key events as a user drives them.
#include "completion_dialog.h"
#include "key_dialog.h"
#include "message_box.h"
#include "progress_dialog.h"
#include "qt_support.h"
#include "texts.h"
#include "unseal_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ktf::unseal;

namespace {

// Reads the key's bytes up to its length as Latin-1, so it compares directly with the typed
// QString.
QString KeyOf(const ktf::KeyText& key)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(key.bytes), key.length);
}

// Runs `drive` on the modal dialog once it is open and its start-up tick has put the focus into a box.
void WhenModalOpen(std::function<void(QWidget* dialog)> drive)
{
    // A zero-delay timer fires only once Run has entered the modal event loop. qWaitFor then keeps
    // processing events until a modal dialog is active and the focus sits in a line edit.
    QTimer::singleShot(0, [drive] {
        QWidget* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            dialog = QApplication::activeModalWidget();
            return dialog != nullptr && qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        }));
        drive(dialog);
    });
}

// Types text where the focus is, one key event per character.
void Type(const QString& text)
{
    // Assumes text is Latin-1; each character is sent as one key click to whichever widget has
    // focus at that moment.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Messages go to handler instead of a message box while this exists.
class RecordedMessages {
public:
    // Installs handler and keeps the one it replaces. The destructor puts that one back, and
    // copying is deleted so this restore happens only once.
    explicit RecordedMessages(MessageHandler handler) : previous_(SetMessageHandler(std::move(handler))) {}
    ~RecordedMessages() { SetMessageHandler(std::move(previous_)); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

private:
    MessageHandler previous_;
};

// Drives the stages as the main loop would: one tick opens the theory dialog. For a keyword, the
// theory dialog closes with a key and two more ticks open the keyword dialog.
UnsealState StateAt(KeyDialogKind kind)
{
    UnsealState state;
    state.stages.OnMainTick(); // theory dialog open
    if (kind == KeyDialogKind::Keyword) {
        state.stages.OnKeyDialogClosed(KeyDialogKind::Theory, DialogOutcome::KeyEntered);
        state.stages.OnMainTick();
        state.stages.OnMainTick(); // keyword dialog open
    }
    return state;
}

} // namespace

// Each slot builds a dialog, schedules its driving through a timer, then runs it modally.
class UnsealQtTest : public QObject {
    Q_OBJECT
private slots:
    void keyDialogsGiveTheTypedKeys_data();
    void keyDialogsGiveTheTypedKeys();
    void keyDialogCancelAndEmptyFirstBox();
    void boxesAreLimitedAtTheStartupTickAndDialogIsCentred();
    void progressDialogClosesAtAHundredPercent();
    void completionDialogShowsThePathAndOnlyOkClosesIt();
    void versionBoxByMenuAndAccelerator();
};

// Columns: dialog kind, text typed from the first box, an optional box to revisit and retype, the
// key expected afterwards, and the stage expected afterwards.
void UnsealQtTest::keyDialogsGiveTheTypedKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("revisitBox"); // 0: none; else click into this box and type `again` there
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stage");
    const int theory = static_cast<int>(KeyDialogKind::Theory);
    const int keyword = static_cast<int>(KeyDialogKind::Keyword);
    QTest::newRow("theory, mixed case") << theory << "aB3#Zq" << 0 << ""
                                        << "aB3#Zq" << 2;
    // Sixteen characters fill every theory box; retyping box 16 with "x" replaces 'P' in the key.
    QTest::newRow("theory, full, last box retyped") << theory << "ABCDEFGHIJKLMNOP" << 16 << "x"
                                                    << "ABCDEFGHIJKLMNOx" << 2;
    QTest::newRow("theory, middle box replaced") << theory << "abc" << 2 << "X"
                                                 << "aXc" << 2;
    QTest::newRow("keyword, full") << keyword << "abcdefghijklmnopqrstuv" << 0 << ""
                                   << "abcdefghijklmnopqrstuv" << 5;
    // Retyping the same character into box 1 leaves the key unchanged.
    QTest::newRow("keyword, same char again") << keyword << "kw" << 1 << "k"
                                              << "kw" << 5;
}

void UnsealQtTest::keyDialogsGiveTheTypedKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(int, revisitBox);
    QFETCH(QString, again);
    QFETCH(QString, key);
    QFETCH(int, stage);
    const auto dialogKind = static_cast<KeyDialogKind>(kind);
    UnsealState state = StateAt(dialogKind);
    KeyDialog dialog(state, dialogKind);

    WhenModalOpen([&](QWidget* open) {
        // The start-up tick must place the focus in the first box.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("box1000"));
        Type(typed);
        if (revisitBox != 0) {
            QLineEdit* box = dialog.Box(revisitBox);
            box->setFocus();
            // The cursor goes to the end without selecting; after typing, the box must hold just
            // the key's character at that position, e.g. "X" for box 2 of "aXc".
            box->end(false);
            Type(again);
            QCOMPARE(box->text(), QString(key.at(revisitBox - 1)));
        }
        QTest::keyClick(open, Qt::Key_Return);
    });
    QCOMPARE(dialog.Run(), DialogOutcome::KeyEntered);
    QCOMPARE(KeyOf(dialogKind == KeyDialogKind::Theory ? state.theory : state.keyword), key);
    QCOMPARE(state.stages.Stage(), stage);
}

// The inner scope destroys the first dialog before a second one is built on the same state.
void UnsealQtTest::keyDialogCancelAndEmptyFirstBox()
{
    UnsealState state = StateAt(KeyDialogKind::Keyword);
    {
        KeyDialog dialog(state, KeyDialogKind::Keyword);
        WhenModalOpen([](QWidget* open) { QTest::keyClick(open, Qt::Key_Return); });
        // Return with nothing typed ends the dialog without a key, and the stage stays at keyword
        // due so the dialog opens again.
        QCOMPARE(dialog.Run(), DialogOutcome::FirstBoxEmpty);
        QCOMPARE(state.stages.Stage(), kStageKeywordDue);
    }
    // One more tick is needed before the keyword dialog is shown again.
    state.stages.OnMainTick();
    KeyDialog dialog(state, KeyDialogKind::Keyword);
    WhenModalOpen([](QWidget* open) {
        Type("abc");
        // Escape cancels even with text typed, leaving the keyword empty and the stages at their
        // end.
        QTest::keyClick(open, Qt::Key_Escape);
    });
    QCOMPARE(dialog.Run(), DialogOutcome::Cancelled);
    QCOMPARE(state.stages.Stage(), kStageEnd);
    QCOMPARE(state.keyword.length, 0);
}

void UnsealQtTest::boxesAreLimitedAtTheStartupTickAndDialogIsCentred()
{
    UnsealState state = StateAt(KeyDialogKind::Theory);
    KeyDialog dialog(state, KeyDialogKind::Theory);
    // The theory dialog has exactly 16 boxes.
    QVERIFY(dialog.Box(16) != nullptr);
    QVERIFY(dialog.Box(17) == nullptr);
    // The two-character limit is applied only at the start-up tick, not at construction.
    QVERIFY(dialog.Box(1)->maxLength() > 2);
    WhenModalOpen([&](QWidget* open) {
        for (int box = 1; box <= 16; ++box)
            QCOMPARE(dialog.Box(box)->maxLength(), 2);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the primary screen: e.g. a 1024-wide screen and a 400-wide dialog give x =
        // 312.
        QCOMPARE(open->pos(), QPoint((screen.width() - open->width()) / 2, (screen.height() - open->height()) / 2));
        // Boxes stand in one row, left to right, in box order.
        for (int box = 2; box <= 16; ++box)
            QVERIFY(dialog.Box(box)->x() > dialog.Box(box - 1)->x());
        QTest::keyClick(open, Qt::Key_Escape);
    });
    dialog.Run();
}

void UnsealQtTest::progressDialogClosesAtAHundredPercent()
{
    UnsealState state;
    // Closing the keyword dialog with a key sets the stage to pass due, which the progress dialog
    // needs.
    state.stages.OnKeyDialogClosed(KeyDialogKind::Keyword, DialogOutcome::KeyEntered);
    ProgressDialog dialog(state);
    auto* percent = dialog.findChild<QLabel*>(QStringLiteral("field1003"));
    QVERIFY(percent != nullptr);
    // What the open dialog shows is recorded and checked once it has closed, so that a failed check cannot
    // leave it open.
    bool opened = false;
    int stageWhileOpen = -1;
    QString percentWhileOpen;
    QTimer::singleShot(0, [&] {
        opened = QTest::qWaitFor([&] { return dialog.isVisible(); });
        stageWhileOpen = state.stages.Stage();
        percentWhileOpen = percent->text();
        // Escape is expected to have no effect; only setting percentDone to 100 lets Run return.
        QTest::keyClick(&dialog, Qt::Key_Escape); // no way out but the end of the pass
        state.percentDone = 100;
    });
    dialog.Run();
    QVERIFY(opened);
    QCOMPARE(stageWhileOpen, kStagePassDue);
    QCOMPARE(percentWhileOpen, QStringLiteral("00"));
    QCOMPARE(percent->text(), QStringLiteral("100")); // Escape did not end it: the pass's end did
    // The percent field is checked after closing: it must read 100 and still be hidden.
    QVERIFY(percent->isHidden());
}

void UnsealQtTest::completionDialogShowsThePathAndOnlyOkClosesIt()
{
    CompletionDialog dialog(QStringLiteral("/data/Report2004.txt"));
    auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("field1002"));
    QVERIFY(path != nullptr);
    bool pathShown = false;
    bool openAfterEscapeAndClose = false;
    QTimer::singleShot(0, [&] {
        // The start-up tick fills the path in.
        pathShown = QTest::qWaitFor([&] { return path->text() == QStringLiteral("/data/Report2004.txt"); });
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Neither Escape nor close() may close the dialog, as the visibility flag recorded next
        // shows; only the OK click ends Run.
        dialog.close();
        openAfterEscapeAndClose = dialog.isVisible();
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    dialog.Run();
    QVERIFY(pathShown);
    QVERIFY(openAfterEscapeAndClose);
    QVERIFY(!dialog.isVisible());
}

void UnsealQtTest::versionBoxByMenuAndAccelerator()
{
    UnsealWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.windowTitle(), Text(kTitle));

    QStringList shown;
    // Messages are captured in place of message boxes, so no box blocks the test.
    const RecordedMessages recording(
        [&](const QString& text, const QString& title, QMessageBox::Icon) { shown << title + ": " + text; });
    // Three ways to open the version box: the menu action, Alt+? and Alt+/.
    const std::function<void()> triggers[] = {
        [&] { window.findChild<QAction*>(QStringLiteral("command104"))->trigger(); },
        [&] { QTest::keyClick(&window, '?', Qt::AltModifier); },
        [&] { QTest::keyClick(&window, '/', Qt::AltModifier); },
    };
    for (size_t i = 0; i < std::size(triggers); ++i) {
        shown.clear();
        // The window is reactivated before each trigger so the key events reach it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        triggers[i]();
        QCOMPARE(shown.size(), 1);
        // Each trigger must show exactly one message, titled with the application title and
        // containing "3.03".
        QVERIFY2(shown.front().startsWith(Text(kTitle) + ": ") && shown.front().contains(QStringLiteral("3.03")),
                 qPrintable(QString::number(i) + ": " + shown.front()));
    }
}

// Creates the application and runs every private slot in order.
QTEST_MAIN(UnsealQtTest)
#include "unseal_qt_test.moc"
