// Fonts chosen by the text table: a family named by one numbered text, a point size by another.
#pragma once

#include <QFont>

class QWidget;

namespace keytwine {

// A new font of the family in text nameText, at the size in text sizeText (the default size when 0).
QFont TextFont(int nameText, int sizeText = 0);

// Gives widget's font the family in text nameText and, unless sizeText is 0, the size in text sizeText;
// the font's other attributes stay.
void SetTextFont(QWidget* widget, int nameText, int sizeText = 0);

// The bold italic serif of the title and the maker's name.
QFont TitleFont(double points);

} // namespace keytwine
