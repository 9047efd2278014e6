// The window's pictures, painted by the program itself: the main window's background and the two
// progress strips.
#pragma once

#include <QColor>
#include <QPixmap>

namespace keytwine {

// Colours of the main window.
inline const QColor kWindowColour(128, 0, 0);
inline const QColor kWorkingColour(64, 0, 64);
inline const QColor kPreviewTextColour(0, 255, 255);
// The red of an alert in the tagline: light enough to be read on the title band (contrast above 5:1).
inline const QColor kAlertTextColour(255, 192, 192);

// Background of the main window: a dark red field with a lighter title band and faint diagonal lines.
QPixmap PaintBackground(const QSize& size);

// Progress strips, stretched to their label: the converted data (BarChg) and the source data (BarOrg).
enum class Strip { Converted, Source };
QPixmap PaintProgressStrip(Strip strip);

// Background of the key forms.
QPixmap PaintFormBackground(const QSize& size);

} // namespace keytwine
