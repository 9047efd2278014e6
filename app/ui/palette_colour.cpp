/*
 * Copies the widget's palette, changes one role and sets the palette back, keeping the other
 * roles.
 */
#include "ui/palette_colour.h"

#include <QWidget>

namespace keytwine {

void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void SetBackgroundColour(QWidget* widget, const QColor& colour)
{
    // Without auto-fill, the Window role would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    SetPaletteColour(widget, QPalette::Window, colour);
}

} // namespace keytwine
