/*
 * Builds and fills the byte preview. The constructor creates two frames, two headings and 160
 * pairs of labels on a parent widget, placed in twips. FilView then reads the device one byte at a
 * time. Each byte goes to the same index k of both grids: as a hexadecimal pair made by BinAsc,
 * and as a character made by PreviewCharacter. The parent widget owns every label, and the grid
 * only keeps pointers to them. The constructor ends with ShowPlaceholders, so no cell is blank
 * before the first FilView.
 */
#include "preview/preview_grid.h"

#include "texts/texts.h"
#include "ui/artwork.h"
#include "ui/palette_colour.h"
#include "ui/twips.h"

#include <QFrame>
#include <QIODevice>
#include <QLabel>

namespace keytwine {
namespace {

// Plain text format keeps a byte such as '<' from being read as rich-text markup. Mouse
// transparency lets clicks pass to the widget beneath. Every cell is 255 twips tall and uses the
// same 8.25-point font.
QLabel* MakeCell(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* cell = new QLabel(parent);
    cell->setObjectName(name);
    cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cell->setTextFormat(Qt::PlainText);
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColour(cell, kPreviewTextColour);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    cell->setFont(font);
    PlaceInTwips(cell, left, top, width, 255);
    return cell;
}

// The style sheet selects QFrame#name, so the border applies to this named frame and does not
// cascade to other frames.
QFrame* MakeFrame(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid rgb(0, 255, 255); }").arg(name));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceInTwips(frame, left, top, width, height);
    return frame;
}

// Headings get no text here; the caller fills them through Label2() and Label3().
QLabel* MakeHeading(QWidget* parent, const QString& name, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(label, QColor(255, 255, 224));
    PlaceInTwips(label, left, top, 2055, 255);
    return label;
}

} // namespace

QString BinAsc(unsigned char byte)
{
    // Digits 0..9 map to '0'..'9' (48 + v) and 10..15 map to 'A'..'F' (55 + v). For example, 0x3C
    // gives '3' from the high nibble and 55 + 12 = 'C' from the low nibble, so the result is "3C".
    auto digit = [](int v) { return QChar(static_cast<char16_t>(v < 10 ? 48 + v : 55 + v)); };
    return QString(digit(byte >> 4)) + digit(byte & 0x0F);
}

QChar PreviewCharacter(unsigned char byte)
{
    // On a Japanese system the single bytes 0xA1..0xDF are half-width katakana.
    if (CurrentLanguage() == Language::Japanese && byte >= 0xA1 && byte <= 0xDF)
        return QChar(static_cast<char16_t>(0xFF61 + (byte - 0xA1)));
    // Any other byte becomes the Unicode code point of the same value, so control characters are
    // kept as they are. For the katakana range, 0xB1 becomes 0xFF61 + 0x10 = U+FF71.
    return QChar(static_cast<char16_t>(byte));
}

PreviewGrid::PreviewGrid(QWidget* parent)
{
    MakeFrame(parent, QStringLiteral("Shape1"), 3600, 1560, 4095, 2655);
    MakeFrame(parent, QStringLiteral("Shape2"), 7800, 1560, 2295, 2655);
    label2_ = MakeHeading(parent, QStringLiteral("Label2"), 3600, 1320);
    label3_ = MakeHeading(parent, QStringLiteral("Label3"), 7920, 1320);
    // Columns 0..7 start at 3720 and columns 8..15 at 5760, with a 240-twip pitch. Column 7 sits
    // at 5400, so the gap before column 8 is 360 twips. In the character grid the pitch is 120.
    // For example, k = 25 is row 1, column 9: top 1920, hex left 6000, char left 9120.
    for (int k = 0; k < kPreviewCells; ++k) {
        const int row = k / 16;
        const int column = k % 16;
        const int top = 1680 + 240 * row;
        const int hexLeft = column < 8 ? 3720 + 240 * column : 5760 + 240 * (column - 8);
        const int charLeft = column < 8 ? 7920 + 120 * column : 9000 + 120 * (column - 8);
        hex_[static_cast<size_t>(k)] = MakeCell(parent, QStringLiteral("Label1_%1").arg(k), hexLeft, top, 255);
        QLabel* character = MakeCell(parent, QStringLiteral("lblASC_%1").arg(k), charLeft, top, 135);
        // Past the end of the file a character cell shows two letters, "xx": set half a pixel tighter they
        // keep within the cell's 120-twip pitch instead of running into the next cell's.
        QFont tight = character->font();
        tight.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        character->setFont(tight);
        chars_[static_cast<size_t>(k)] = character;
    }
    // This runs last because it writes to every cell pointer, and all of them must already exist.
    ShowPlaceholders();
}

// The position is 1-based, hence seek(position - 1). The position advances only when a byte was
// read. Once the end is reached, every later cell seeks the same spot and also shows "xx". For
// example, a 5-byte file read from position 1 fills cells 0..4, shows "xx" in cells 5..159, and
// returns 6.
qint64 PreviewGrid::FilView(QIODevice& file, qint64 position)
{
    for (int k = 0; k < kPreviewCells; ++k) {
        if (!file.seek(position - 1))
            return position;
        char byte = 0;
        const qint64 got = file.read(&byte, 1);
        if (got < 0)
            return position;
        if (got == 0) {
            hex_[static_cast<size_t>(k)]->setText(QStringLiteral("xx"));
            chars_[static_cast<size_t>(k)]->setText(QStringLiteral("xx"));
            continue;
        }
        const auto value = static_cast<unsigned char>(byte);
        hex_[static_cast<size_t>(k)]->setText(BinAsc(value));
        chars_[static_cast<size_t>(k)]->setText(QString(PreviewCharacter(value)));
        ++position;
    }
    return position;
}

void PreviewGrid::ShowPlaceholders()
{
    for (int k = 0; k < kPreviewCells; ++k) {
        hex_[static_cast<size_t>(k)]->setText(QStringLiteral("xx"));
        // Character cells get a single "x" here, while FilView writes "xx" past the end of the
        // file.
        chars_[static_cast<size_t>(k)]->setText(QStringLiteral("x"));
    }
}

} // namespace keytwine
