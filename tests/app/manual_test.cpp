// The manual viewer: the start page per language, one window only, and how the window's contents follow
// its size.
#include "manual/manual_window.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/twips.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

using namespace keytwine;

namespace {

int Px(int twips, const QWidget* widget)
{
    return TwipsToPixels(twips, LogicalDpiOf(widget));
}

} // namespace

class ManualTest : public QObject {
    Q_OBJECT
    ApplicationState state_;

private slots:
    void cleanup()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            delete top;
    }

    void startPagePerLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("quit");
        QTest::newRow("English") << int(Language::English) << "Intro_e.htm"
                                 << "Keytwine Manual"
                                 << "  Manual"
                                 << "Quit";
        QTest::newRow("Japanese") << int(Language::Japanese) << "Intro_j.htm"
                                  << "Keytwine マニュアル"
                                  << "　マニュアル"
                                  << "終了";
    }

    void startPagePerLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, page);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, quit);
        SetLanguage(static_cast<Language>(language));
        state_.ManualPage = LoadText(301);
        QCOMPARE(state_.ManualPage, page);

        ManualWindow* window = ManualWindow::ShowManual(state_);
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        QVERIFY(browser != nullptr);
        QCOMPARE(browser->source().fileName(), page);
        // The page was found and read: its own title, and every section the manual promises.
        QCOMPARE(browser->documentTitle(), title);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("12.")));
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("Command1"))->text(), quit);
    }

    void secondOpeningShowsTheSameWindow()
    {
        SetLanguage(Language::English);
        state_.ManualPage = LoadText(301);
        ManualWindow* first = ManualWindow::ShowManual(state_);
        ManualWindow* second = ManualWindow::ShowManual(state_);
        QCOMPARE(first, second);

        // Quit closes it; the next opening makes a new one.
        QPointer<ManualWindow> closed(first);
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QTRY_VERIFY(closed.isNull());
        QVERIFY(ManualWindow::ShowManual(state_) != nullptr);
    }

    // At any scale the window opens inside the free area of its screen, with the whole Quit button inside
    // the window (CTest runs this test at 100 and at 200 per cent as well).
    void windowFitsItsScreen()
    {
        SetLanguage(Language::English);
        state_.ManualPage = LoadText(301);
        ManualWindow* window = ManualWindow::ShowManual(state_);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect room = window->screen()->availableGeometry();
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                        .arg(window->frameGeometry().width())
                                                                        .arg(window->frameGeometry().height())
                                                                        .arg(room.width())
                                                                        .arg(room.height())));
        auto* quit = window->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(window->rect().contains(quit->geometry()));
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        QVERIFY(window->rect().contains(browser->geometry()));
    }

    // Sizes in twips of the window's inside; what the browser and the button become.
    void resizeRules_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("browser"); // left, top, width, height in twips
        QTest::addColumn<QPoint>("button"); // left, top in twips
        // clang-format off
        QTest::newRow("large") << 9000 << 7500 << QRect(120, 240, 8580, 6525) << QPoint(7245, 6990);
        QTest::newRow("below 975 high: browser height stays") << 9000 << 900
            << QRect(120, 240, 8580, 6525) << QPoint(7245, 390);
        QTest::newRow("below 510 high: button stays") << 9000 << 450
            << QRect(120, 240, 8580, 6525) << QPoint(7245, 6990);
        QTest::newRow("narrow: browser width stays below 420") << 405 << 7500
            << QRect(120, 240, 8580, 6525) << QPoint(7245, 6990);
        // clang-format on
    }

    void resizeRules()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRect, browser);
        QFETCH(QPoint, button);
        ManualWindow window(QString{});
        window.show();
        const double dpi = LogicalDpiOf(&window);
        // The large size first, so that each row starts from the same place.
        window.resize(TwipsToPixels(9000, dpi), TwipsToPixels(7500, dpi));
        QApplication::processEvents();
        window.resize(TwipsToPixels(width, dpi), TwipsToPixels(height, dpi));
        QApplication::processEvents();
        auto* view = window.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
        auto* quit = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        QCOMPARE(view->geometry(), QRect(Px(browser.x(), &window), Px(browser.y(), &window),
                                         Px(browser.width(), &window), Px(browser.height(), &window)));
        QCOMPARE(quit->pos(), QPoint(Px(button.x(), &window), Px(button.y(), &window)));
    }
};

QTEST_MAIN(ManualTest)
#include "manual_test.moc"
