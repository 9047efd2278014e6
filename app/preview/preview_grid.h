// The preview of a file's first 160 bytes: cells Label1(0..159) in hexadecimal and lblASC(0..159) as
// characters, each grid 10 rows of 16 columns with a wider gap after the eighth column.
#pragma once

#include <QString>

#include <array>

class QIODevice;
class QLabel;
class QWidget;

namespace keytwine {

inline constexpr int kPreviewCells = 160;

// A byte as two upper-case hexadecimal digits.
QString BinAsc(unsigned char byte);

// The character a byte stands for in the interface's single-byte code page (control characters are kept).
QChar PreviewCharacter(unsigned char byte);

class PreviewGrid {
public:
    // Creates the cells, the two frames and their headings on parent (named as the controls they are).
    explicit PreviewGrid(QWidget* parent);

    // Fills all cells from file, reading from the 1-based byte position; past the end both cells show
    // "xx". A read error stops the filling; cells not reached keep what they showed. Returns the position
    // after the last byte read.
    qint64 FilView(QIODevice& file, qint64 position);

    // Placeholders of the window reset: "xx" and "x".
    void ShowPlaceholders();

    QLabel* HexCell(int k) const { return hex_[static_cast<size_t>(k)]; }
    QLabel* CharCell(int k) const { return chars_[static_cast<size_t>(k)]; }
    QLabel* Label2() const { return label2_; }
    QLabel* Label3() const { return label3_; }

private:
    std::array<QLabel*, kPreviewCells> hex_{};
    std::array<QLabel*, kPreviewCells> chars_{};
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
};

} // namespace keytwine
