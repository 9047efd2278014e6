// The credits corner on the main window: the title drag, the click sequence into the hidden view, and
// the hidden messages typed into the file-name box.
#include "app_test_support.h"
#include "credits/credits.h"
#include "credits/hidden_texts.h"
#include "credits/title_drag.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/artwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace keytwine;
using test::Control;

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    // Press and move events report the left button as held and the release reports none, as a real
    // release does; the global position is mapped from the same point so code that reads either
    // coordinate sees a consistent pointer.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The contrast of two colours as screen readers' guidelines define it, from 1 to 21.
double Contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        // Each sRGB channel in 0..1 is turned into linear light: values at or below 0.03928 are
        // scaled down linearly, the rest follow the 2.4 power curve.
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour always goes on top, so argument order does not matter; white against
    // black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast of a label's text colour to any point of the window's background behind it.
double LowestContrastOnBackground(const QLabel& label)
{
    // The background is painted afresh at the window's size, so its pixels line up with window
    // coordinates.
    const QImage background = PaintBackground(label.window()->size()).toImage();
    const QColor text = label.palette().color(QPalette::WindowText);
    // The label's rectangle in window coordinates, which index the painted background directly.
    const QRect place(label.mapTo(label.window(), QPoint(0, 0)), label.size());
    // Starts at the highest possible ratio so every pixel can only lower it; a label of zero size
    // runs no loop and yields 21.
    double lowest = 21;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            lowest = std::min(lowest, Contrast(text, background.pixelColor(x, y)));
    return lowest;
}

// One click unless a count is given; each is a separate press and release on the widget's centre.
void Click(QWidget* label, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(label, Qt::LeftButton);
}

} // namespace

class CreditsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so click counts, stages and the log start from a new fixture each
    // time.
    void init()
    {
        fixture_ = std::make_unique<test::AppFixture>();
        window_ = std::make_unique<FrmCipher>(fixture_->state);
        credits_ = new Credits(*window_, fixture_->state);
        credits_->SetCaptions();
        // The tagline text is stored before it is shown, and later tests compare the restored
        // tagline with it.
        fixture_->state.TaglineText = LoadText(155);
        window_->ShowTagline();
        // Gives the log a known first line, so appended hints read as "log" followed by a newline
        // and the hint.
        window_->SetLogText(QStringLiteral("log"));
        window_->show();
    }
    // The window goes first, so it is destroyed before the state it was built with.
    void cleanup()
    {
        window_.reset();
        fixture_.reset();
    }

    // The title and the maker's name are drawn in an installed bold italic serif, whatever the language:
    // the face they name is not installed, and without a mapping the desktop picks any face.
    void titleAndCreditInABoldItalicSerif()
    {
        for (const char* name : {"Label8", "Label5"}) {
            // QFontInfo reports the face actually resolved on this system, not the one requested.
            const QFontInfo face(Control<QLabel>(*window_, name)->font());
            QCOMPARE(face.family(), QStringLiteral("Liberation Serif"));
            QVERIFY(face.bold() && face.italic());
        }
    }

    void captionsAndTooltips()
    {
        QCOMPARE(Control<QLabel>(*window_, "Label6")->text(), QStringLiteral("Presented by "));
        QCOMPARE(Control<QLabel>(*window_, "Label5")->text(), QStringLiteral("Orlend"));
        QCOMPARE(Control<QLabel>(*window_, "Label5")->toolTip(), LoadText(367));
        QCOMPARE(Control<QLabel>(*window_, "Label13")->text(), QStringLiteral("Products"));
        QCOMPARE(Control<QLabel>(*window_, "Image1")->toolTip(), LoadText(368));
    }

    void draggingTheTitleMovesTheWindowByThePointersMovement()
    {
        // The drag shift is the pointer's position minus the press point in title coordinates:
        // moving to (65, 22) from (40, 10) shifts the window by (25, 12), from (100, 80) to (125,
        // 92).
        window_->move(100, 80);
        QWidget* title = Control<QLabel>(*window_, "Label8");
        SendMouse(title, QEvent::MouseButtonPress, {40, 10});
        SendMouse(title, QEvent::MouseMove, {65, 22});
        QCOMPARE(window_->pos(), QPoint(125, 92));
        // The title moves with the window, so the next shift is again measured from the press
        // point: (30 - 40, 5 - 10) = (-10, -5) takes (125, 92) to (115, 87).
        SendMouse(title, QEvent::MouseMove, {30, 5});
        QCOMPARE(window_->pos(), QPoint(115, 87));
        SendMouse(title, QEvent::MouseButtonRelease, {30, 5});
        // After the release, pointer movement leaves the window where it is.
        SendMouse(title, QEvent::MouseMove, {90, 30});
        QCOMPARE(window_->pos(), QPoint(115, 87));

        // Losing the focus ends a drag too.
        SendMouse(title, QEvent::MouseButtonPress, {40, 10});
        // A fresh press starts a new drag, which the drag helper reports as active.
        QVERIFY(window_->findChild<TitleDrag*>()->Active());
        QEvent deactivate(QEvent::WindowDeactivate);
        // Deactivating the window ends the drag without a release, so the move that follows
        // changes nothing.
        QApplication::sendEvent(window_.get(), &deactivate);
        SendMouse(title, QEvent::MouseMove, {90, 30});
        QCOMPARE(window_->pos(), QPoint(115, 87));
    }

    void theClickSequenceOpensTheHiddenView()
    {
        // One click on the products label, two on the maker's name, three on the prefix and six on
        // the tagline make the twelve counted below.
        Click(Control(*window_, "Label13"));
        Click(Control(*window_, "Label5"), 2);
        Click(Control(*window_, "Label6"), 3);
        Click(Control<QLabel>(*window_, "lblName"), 5);
        // After five of the six tagline clicks the view is still closed; only the last click opens
        // it.
        QVERIFY(Control<QLabel>(*window_, "lblPlus")->isHidden());
        Click(Control<QLabel>(*window_, "lblName"));

        QCOMPARE(fixture_->state.EggClicks, 12);
        QVERIFY(!Control<QLabel>(*window_, "lblPlus")->isHidden());
        QCOMPARE(Control<QLabel>(*window_, "lblPlus")->text(), HiddenViewMessage());
        QCOMPARE(HiddenViewMessage().size(), 13);
        // The hidden view hides the log, the action buttons, the first two options, the keep box
        // and the four labels, but leaves the quit button and the third option visible.
        QVERIFY(Control<QTextEdit>(*window_, "rtxStruct")->isHidden());
        for (QWidget* gone :
             test::Controls(*window_, {"cmdGO", "cmdConf", "cmdMan", "Option1_0", "Option1_1", "ckKeep"}))
            QVERIFY(gone->isHidden());
        for (const char* name : {"Label10_0", "Label10_1", "Label9", "Label11"})
            QVERIFY2(window_->findChild<QWidget*>(QString::fromLatin1(name))->isHidden(), name);
        QVERIFY(!Control<QPushButton>(*window_, "cmdQuit")->isHidden());
        QVERIFY(!Control<QRadioButton>(*window_, "Option1", 2)->isHidden());
    }

    void aClickOutOfOrderStartsAgain()
    {
        // A third click on the maker's name breaks the order, so the count drops to zero and the
        // clicks after it never reach twelve.
        Click(Control(*window_, "Label13"));
        Click(Control(*window_, "Label5"), 3);
        Click(Control(*window_, "Label6"), 3);
        Click(Control<QLabel>(*window_, "lblName"), 6);
        QVERIFY(Control<QLabel>(*window_, "lblPlus")->isHidden());
        QCOMPARE(fixture_->state.EggClicks, 0);
    }

    void makersNameThenThreeClicksThenTriggerWordShowTheSecondMessage()
    {
        QLineEdit* box = Control<QLineEdit>(*window_, "txtSelectFile");
        box->setText(QStringLiteral("Orlend"));
        QCOMPARE(Control<QLabel>(*window_, "lblName")->text(), LoadText(156));
        // A red that can be read on the title band.
        const QLabel* tagline = Control<QLabel>(*window_, "lblName");
        const QColor alert = tagline->palette().color(QPalette::WindowText);
        // The alert colour is a red whose green and blue are equal and below full, so it is
        // neither pure red nor white.
        QVERIFY(alert.red() == 255 && alert.green() == alert.blue() && alert.green() < 255);
        // A ratio of 4.5 is the guideline's minimum for normal-size text, checked against every
        // background pixel behind the label.
        QVERIFY2(LowestContrastOnBackground(*tagline) >= 4.5, qPrintable(alert.name()));
        QCOMPARE(Control<QTextEdit>(*window_, "rtxStruct")->toPlainText(), QStringLiteral("log\n") + LoadText(157));
        // Typing the maker's name sets stage 1; each of the three tagline clicks then adds one,
        // reaching 4.
        QCOMPARE(fixture_->state.EggStage, 1);

        Click(Control<QLabel>(*window_, "lblName"), 3);
        QCOMPARE(fixture_->state.EggStage, 4);
        box->setText(QStringLiteral("Pomelo"));
        // The trigger word replaces the log rather than appending, so the earlier "log" line is
        // gone and exactly three lines remain.
        const QStringList lines = Control<QTextEdit>(*window_, "rtxStruct")->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], LoadText(158));
        QCOMPARE(lines[1], LoadText(159));
        QCOMPARE(lines[2], HiddenCreditLine());
        QVERIFY(HiddenCreditLine().contains(QStringLiteral("Orlend")));
        // The credit line carries a date written as four digits, two digits and two digits
        // separated by slashes.
        QVERIFY(HiddenCreditLine().contains(QRegularExpression(QStringLiteral("\\d{4}/\\d{2}/\\d{2}"))));
        // The trigger word moves the stage from 4 to 7.
        QCOMPARE(fixture_->state.EggStage, 7);

        // Another text puts the tagline back.
        box->setText(QStringLiteral("report.txt"));
        QCOMPARE(Control<QLabel>(*window_, "lblName")->text(), fixture_->state.TaglineText);
    }

    void triggerWordAloneShowsNothing()
    {
        // A marker text shows whether the trigger word touches the tagline without the earlier
        // steps.
        Control<QLabel>(*window_, "lblName")->setText(QStringLiteral("as it was"));
        Control<QLineEdit>(*window_, "txtSelectFile")->setText(QStringLiteral("Pomelo"));
        QCOMPARE(Control<QLabel>(*window_, "lblName")->text(), QStringLiteral("as it was"));
        QCOMPARE(Control<QTextEdit>(*window_, "rtxStruct")->toPlainText(), QStringLiteral("log"));
        // The stage reads 7 here, the same value the full sequence ends on.
        QCOMPARE(fixture_->state.EggStage, 7);
    }

    void makersNameAgainAppendsTheHintAgain()
    {
        QLineEdit* box = Control<QLineEdit>(*window_, "txtSelectFile");
        box->setText(QStringLiteral("Orlend"));
        // Any other text clears the match, so typing the maker's name again appends the hint a
        // second time instead of ignoring a repeat.
        box->setText(QStringLiteral("x"));
        box->setText(QStringLiteral("Orlend"));
        QCOMPARE(Control<QTextEdit>(*window_, "rtxStruct")->toPlainText().count(LoadText(157)), 2);
    }

    void theHiddenTextsAreNotStoredPlain()
    {
        // Neither text appears as such in the program: it is unscrambled when shown.
        QFile program(QCoreApplication::applicationFilePath());
        QVERIFY(program.open(QIODevice::ReadOnly));
        const QByteArray image = program.readAll();
        QVERIFY(!image.contains(HiddenViewMessage().toLatin1()));
        QVERIFY(!image.contains(HiddenCreditLine().toLatin1()));
    }

private:
    std::unique_ptr<test::AppFixture> fixture_;
    std::unique_ptr<FrmCipher> window_;
    // Not freed in cleanup.
    Credits* credits_ = nullptr;
};

// Creates the application object and runs every private slot as a test, calling init and cleanup
// around each; the moc include that follows is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(CreditsTest)
#include "credits_test.moc"
