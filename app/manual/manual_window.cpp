#include "manual/manual_window.h"

#include "platform/program_folder.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/palette_colour.h"
#include "ui/screen_fit.h"
#include "ui/twips.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>

namespace keytwine {

QPointer<ManualWindow> ManualWindow::current_;

ManualWindow::ManualWindow(const QString& pagePath, QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)), quit_(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmMAN"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadText(323));
    setAutoFillBackground(true);
    SetPaletteColour(this, QPalette::Window, QColor(192, 192, 192));

    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    PlaceInTwips(browser_, 120, 240, 7455, 5775);
    // Links between manual pages open in the viewer; links to the outside world go to the desktop's browser.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(pagePath));

    quit_->setObjectName(QStringLiteral("Command1"));
    quit_->setText(LoadText(127));
    PlaceInTwips(quit_, 6120, 6240, 1575, 375);
    connect(quit_, &QPushButton::clicked, this, &QWidget::close);

    const double dpi = LogicalDpiOf(this);
    resize(TwipsToPixels(11955, dpi), TwipsToPixels(9330, dpi));
    // On a small or highly scaled screen the window shrinks to fit, the page scrolling inside it and the
    // button following the lower right corner.
    FitToScreen(*this);
}

QString ManualWindow::StartPagePath(const ApplicationState& state)
{
    return JoinFolderAndName(ProgramFolder(), state.ManualPage);
}

ManualWindow* ManualWindow::ShowManual(const ApplicationState& state)
{
    if (!current_)
        current_ = new ManualWindow(StartPagePath(state));
    current_->show();
    current_->raise();
    current_->activateWindow();
    return current_;
}

void ManualWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FollowResize();
}

// The browser fills the window but for a margin, and the button keeps to the lower right corner; below
// each threshold the size or place concerned stays as it was.
void ManualWindow::FollowResize()
{
    const double dpi = LogicalDpiOf(this);
    const int height = PixelsToTwips(this->height(), dpi);
    const int width = PixelsToTwips(this->width(), dpi);
    if (height > 975)
        browser_->resize(browser_->width(), TwipsToPixels(height - 975, dpi));
    if (width > 420)
        browser_->resize(TwipsToPixels(width - 420, dpi), browser_->height());
    if (height > 510)
        quit_->move(quit_->x(), TwipsToPixels(height - 510, dpi));
    if (width > 1755)
        quit_->move(TwipsToPixels(width - 1755, dpi), quit_->y());
}

} // namespace keytwine
