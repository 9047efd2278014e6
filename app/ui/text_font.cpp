/*
 * Builds fonts whose family and point size are read as numbered texts through LoadText. The size
 * text is parsed as an integer.
 */
#include "ui/text_font.h"

#include "texts/texts.h"

#include <QWidget>

namespace keytwine {

QFont TextFont(int nameText, int sizeText)
{
    QFont font(LoadText(nameText));
    // A sizeText of 0 skips the lookup and keeps the default size.
    if (sizeText != 0)
        font.setPointSize(LoadText(sizeText).toInt());
    return font;
}

void SetTextFont(QWidget* widget, int nameText, int sizeText)
{
    QFont font = widget->font();
    font.setFamily(LoadText(nameText));
    if (sizeText != 0)
        font.setPointSize(LoadText(sizeText).toInt());
    widget->setFont(font);
}

QFont TitleFont(double points)
{
    QFont font(QStringLiteral("Garamond"));
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

} // namespace keytwine
