#include "ui/screen_fit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace keytwine {
namespace {

// What a desktop's frame usually adds around a window before it is shown and the real frame is known:
// borders and a title bar.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

} // namespace

void FitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const bool framed = window.isVisible() && frame != window.geometry();
    const int frameWidth = framed ? frame.width() - window.width() : kFrameWidth;
    const int frameHeight = framed ? frame.height() - window.height() : kFrameHeight;
    const QSize inside(std::min(window.width(), room.width() - frameWidth),
                       std::min(window.height(), room.height() - frameHeight));
    const QRect outside(window.pos(), inside + QSize(frameWidth, frameHeight));
    if (inside == window.size() && room.contains(outside))
        return;
    window.resize(inside.expandedTo(QSize(1, 1)));
    const QSize spare = room.size() - outside.size();
    window.move(room.left() + std::max(0, spare.width() / 2), room.top() + std::max(0, spare.height() / 2));
}

} // namespace keytwine
