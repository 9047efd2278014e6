// Places and sizes are laid out in twips (1/1440 inch): 15 twips per pixel at 96 dpi, scaled with the
// screen's logical dpi.
#pragma once

#include <QRect>

class QWidget;

namespace keytwine {

int TwipsToPixels(int twips, double logicalDpi);
int PixelsToTwips(int pixels, double logicalDpi);
// A rectangle given in twips, in pixels.
QRect TwipsToPixelRect(int left, int top, int width, int height, double logicalDpi);

// Places widget at left, top with width x height, all in twips, using the dpi of its screen.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);
// Moves widget to left, top in twips, keeping its size.
void MoveInTwips(QWidget* widget, int left, int top);
// Sets only the left and the width in twips, keeping the top and the height.
void SetLeftWidthInTwips(QWidget* widget, int left, int width);

double LogicalDpiOf(const QWidget* widget);

} // namespace keytwine
