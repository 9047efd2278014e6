// rtxStruct, the log of finished jobs. Controls of the window stand inside its rectangle, so its lines keep
// to the part of it they leave free and scroll there, with a scroll bar of their own beside them; the rest
// of the rectangle shows the log's background under those controls.
#pragma once

#include <QTextEdit>

class QScrollBar;

namespace keytwine {

class LogBox : public QTextEdit {
    Q_OBJECT
public:
    explicit LogBox(QWidget* parent);

    // Confines the lines and their scroll bar to area, given in the log's own coordinates.
    void SetTextArea(const QRect& area);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceTextArea();
    void FollowRange(int minimum, int maximum);

    QRect textArea_;
    // Stands beside the lines; the built-in bar would run along the whole right edge, under other controls.
    QScrollBar* bar_ = nullptr;
};

} // namespace keytwine
