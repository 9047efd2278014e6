// Small Qt helpers of the decryptor: texts, the box bytes, dialog units, fonts and centring.
#pragma once

#include "dialog_layouts.h"

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

class QWidget;

namespace ktf::unseal {

// A UTF-8 text of the core as a QString.
inline QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A path in the file system's byte encoding as a QString.
QString PathText(const char* path);

// The bytes a box's text stands for: the character shown for the stored byte maps back to that byte;
// any other character gives its first byte in the file system's encoding (one byte per character).
QByteArray BoxBytes(const QString& text, char stored);

// What a box shows for its stored byte.
QString BoxDisplay(char stored);

// "ＭＳ Ｐゴシック" 9 points, with Japanese fallbacks where it is not installed.
QFont KeyDialogFont();
// "System" 8 points.
QFont CompletionDialogFont();

// Converts dialog units to pixels for a font: horizontally a quarter of its average character width,
// vertically an eighth of its character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const;
    int Y(int units) const;
    QRect Map(const DialogRect& r) const;
    QSize Size(const DialogRect& r) const { return {X(r.width), Y(r.height)}; }

private:
    int averageWidth_;
    int height_;
};

// Moves a top-level widget of the given size to the centre of the primary screen.
void CentreOnScreen(QWidget* widget);

// Icon 107: the decryptor's own icon, drawn at run time.
QIcon UnsealIcon();

} // namespace ktf::unseal
