// Moving the frameless main window by dragging its title label (Label8).
#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

namespace keytwine {

class TitleDrag : public QObject {
    Q_OBJECT
public:
    TitleDrag(QWidget* title, QWidget* window);

    bool Active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* title_;
    QWidget* window_;
    bool active_ = false; // DragActive
    QPointF pressedAt_;   // DragX, DragY: the pointer inside the title when the drag began
};

} // namespace keytwine
