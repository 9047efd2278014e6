// Whether a window shows every word it means to show: each visible control with text is measured with
// its own font against the room its control gives the text, and the text areas of different controls must
// not overlap, nor lie under a picture stacked above them.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace keytwine::test {

// What a control shows and where, in the coordinates of its window.
struct TextArea {
    const QWidget* control = nullptr;
    QString text; // empty for a picture or for a scrolling view
    QRect room;   // where the control lets its text be drawn, clipped by its ancestors
    QRect needed; // where the text is drawn, aligned as the control aligns it
    bool picture = false;
};

// The text areas of the visible controls of window: labels, buttons, edit fields and combo boxes with text;
// the viewports of scrolling views (lists, the log), which are checked for overlaps only; and pictures.
QList<TextArea> TextAreasOf(const QWidget& window);

// One line per fault: a text that needs more room than it has, two text areas that overlap, or a text
// under a picture stacked above it. Empty when the window shows all of its text.
QStringList TextFitFaults(const QWidget& window);

} // namespace keytwine::test
