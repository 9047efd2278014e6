/*
 * Lets the user move a window by dragging a title widget. The filter watches both widgets: a press
 * on the title starts a drag, and each move shifts the window by the pointer's offset from the
 * press point. A release, or the window's deactivation, ends the drag. Events are never consumed.
 */
#include "credits/title_drag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace keytwine {

TitleDrag::TitleDrag(QWidget* title, QWidget* window) : QObject(title), title_(title), window_(window)
{
    title_->setMouseTracking(true);
    title_->installEventFilter(this);
    window_->installEventFilter(this);
}

bool TitleDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::WindowDeactivate)
            active_ = false;
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!active_) {
            // In title coordinates: if the press was at (10,5), a move to (14,3) shifts the window
            // by (4,-2).
            pressedAt_ = static_cast<QMouseEvent*>(event)->position();
            active_ = true;
        }
        break;
    case QEvent::MouseMove:
        if (active_) {
            // Cleared while the window moves, so a move raised by the move itself is not applied twice.
            active_ = false;
            const QPointF offset = static_cast<QMouseEvent*>(event)->position() - pressedAt_;
            window_->move(window_->pos() + offset.toPoint());
            active_ = true;
        }
        break;
    case QEvent::MouseButtonRelease:
        active_ = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace keytwine
