// On a real X display: frmCipher opens, and a screenshot of the screen shows its controls in their places.
#include "app_test_support.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"
#include "ui/twips.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace keytwine;
using test::Control;

namespace {

constexpr QPoint kWindowAt(100, 80);

bool IsCyan(QRgb c)
{
    return qRed(c) < 90 && qGreen(c) > 200 && qBlue(c) > 200;
}

} // namespace

class WindowDisplayTest : public QObject {
    Q_OBJECT
    QImage shot_;
    ApplicationState state_;
    std::unique_ptr<FrmCipher> window_;

    // The screen pixel at a place of the window given in twips.
    QRgb PixelAtTwips(int left, int top) const
    {
        const double dpi = LogicalDpiOf(window_.get());
        return shot_.pixel(kWindowAt + QPoint(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi)));
    }
    // The screen rectangle of a control.
    QRect ScreenRect(const QWidget* control) const
    {
        return QRect(control->mapTo(window_.get(), QPoint(0, 0)) + kWindowAt, control->size());
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
            QSKIP("ImageMagick's import is not installed");
        SetLanguage(Language::English);
        SetMessageHandler([](const QString&, const QString&) {});
        window_ = std::make_unique<FrmCipher>(state_);
        window_->DispRst();
        window_->PassModeDisp();
        window_->NormalMode();
        window_->OpenFolder(QDir::tempPath());
        // As start-up leaves them: the source strip shown, the converted strip hidden.
        Control(*window_, "BarOrg")->show();
        window_->move(kWindowAt);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTest::qWait(300);

        const QString path = QStringLiteral(KTF_SCREENSHOT_DIR "/frmCipher.png");
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
        QVERIFY(import.waitForFinished(30000));
        QCOMPARE(import.exitCode(), 0);
        QVERIFY(shot_.load(path));
        shot_ = shot_.convertToFormat(QImage::Format_RGB32);
    }

    void windowOpensFramelessAtItsSize()
    {
        QVERIFY(window_->isVisible());
        QVERIFY(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
        const double dpi = LogicalDpiOf(window_.get());
        QCOMPARE(window_->size(), QSize(TwipsToPixels(11430, dpi), TwipsToPixels(7965, dpi)));
        // Outside the window the screen is bare; inside, the dark red background.
        QCOMPARE(shot_.pixel(5, 5), qRgb(0, 0, 0));
        const QRgb background = PixelAtTwips(600, 7700);
        QVERIFY2(qRed(background) >= 110 && qGreen(background) < 60 && qBlue(background) < 60,
                 qPrintable(QColor(background).name()));
    }

    void labelsWithBackgroundsShowTheirColour()
    {
        // lvlCNV is empty and filled with (64, 0, 64).
        QCOMPARE(shot_.pixel(ScreenRect(Control(*window_, "lvlCNV")).center()), qRgb(64, 0, 64));
        // The source strip BarOrg is visible; BarChg is not.
        const QRgb strip = shot_.pixel(ScreenRect(Control(*window_, "BarOrg")).center());
        QVERIFY2(qBlue(strip) > 150 && qRed(strip) < 100, qPrintable(QColor(strip).name()));
    }

    void previewCellsAndFramesAreCyan()
    {
        const QRect cell = ScreenRect(Control(*window_, "Label1", 0));
        bool textFound = false;
        for (int y = cell.top(); y <= cell.bottom() && !textFound; ++y)
            for (int x = cell.left(); x <= cell.right() && !textFound; ++x)
                textFound = IsCyan(shot_.pixel(x, y));
        QVERIFY2(textFound, "no cyan placeholder text in Label1(0)");
        // The frame Shape1 runs along its top edge at 1560 twips.
        const QWidget* shape1 = window_->findChild<QWidget*>(QStringLiteral("Shape1"));
        QVERIFY(shape1 != nullptr);
        const QRect frame = ScreenRect(shape1);
        QVERIFY(IsCyan(shot_.pixel(frame.center().x(), frame.top())));
    }

    void listsAndButtonsStandWhereTheyBelong()
    {
        for (const QWidget* control : test::Controls(*window_, {"File1", "Dir1", "cmdQuit", "cmdWay"})) {
            const QRgb inside = shot_.pixel(ScreenRect(control).center() + QPoint(0, 2));
            // Lists and buttons are light; nothing of the red background shows through.
            QVERIFY2(qGreen(inside) > 150 && qBlue(inside) > 150,
                     qPrintable(control->objectName() + ' ' + QColor(inside).name()));
        }
        const double dpi = LogicalDpiOf(window_.get());
        QCOMPARE(ScreenRect(Control(*window_, "cmdQuit")).topLeft(),
                 kWindowAt + QPoint(TwipsToPixels(8760, dpi), TwipsToPixels(5160, dpi)));
        QCOMPARE(ScreenRect(Control(*window_, "File1")).topLeft(),
                 kWindowAt + QPoint(TwipsToPixels(960, dpi), TwipsToPixels(3720, dpi)));
    }
};

QTEST_MAIN(WindowDisplayTest)
#include "window_display_test.moc"
