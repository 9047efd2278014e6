// Colours of single controls: one role of a widget's palette changed, the others kept.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace keytwine {

void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// The colour of a label's or check box's text.
inline void SetTextColour(QWidget* widget, const QColor& colour)
{
    SetPaletteColour(widget, QPalette::WindowText, colour);
}

// A filled background in colour.
void SetBackgroundColour(QWidget* widget, const QColor& colour);

} // namespace keytwine
