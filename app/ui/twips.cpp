/*
 * Converts between twips and pixels with a widget's logical dpi, rounding to the nearest pixel,
 * and places widgets by twip coordinates.
 */
#include "ui/twips.h"

#include <QWidget>

#include <cmath>

namespace keytwine {

int TwipsToPixels(int twips, double logicalDpi)
{
    // At 96 dpi, 1440 twips give 96 pixels and 15 twips give one. lround rounds halves away from
    // zero.
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

int PixelsToTwips(int pixels, double logicalDpi)
{
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi));
}

QRect TwipsToPixelRect(int left, int top, int width, int height, double logicalDpi)
{
    return {TwipsToPixels(left, logicalDpi), TwipsToPixels(top, logicalDpi), TwipsToPixels(width, logicalDpi),
            TwipsToPixels(height, logicalDpi)};
}

double LogicalDpiOf(const QWidget* widget)
{
    const int dpi = widget->logicalDpiX();
    // A non-positive dpi falls back to 96, so conversions through this value never divide by zero.
    return dpi > 0 ? dpi : 96.0;
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixelRect(left, top, width, height, LogicalDpiOf(widget)));
}

void MoveInTwips(QWidget* widget, int left, int top)
{
    const double dpi = LogicalDpiOf(widget);
    widget->move(TwipsToPixels(left, dpi), TwipsToPixels(top, dpi));
}

void SetLeftWidthInTwips(QWidget* widget, int left, int width)
{
    const double dpi = LogicalDpiOf(widget);
    // The top and the height stay in their current pixels and are not rounded through twips.
    const QRect g = widget->geometry();
    widget->setGeometry(TwipsToPixels(left, dpi), g.top(), TwipsToPixels(width, dpi), g.height());
}

} // namespace keytwine
