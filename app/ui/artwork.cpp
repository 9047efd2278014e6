/*
 * Paints the window's pictures with QPainter. Each function returns a new pixmap and keeps no
 * state.
 */
#include "ui/artwork.h"

#include <QLinearGradient>
#include <QPainter>

namespace keytwine {

QPixmap PaintBackground(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(kWindowColour);
    QPainter painter(&pixmap);
    // A band behind the title that fades into the window colour.
    QLinearGradient band(0, 0, 0, size.height() / 6.0);
    band.setColorAt(0, QColor(176, 40, 24));
    band.setColorAt(1, kWindowColour);
    painter.fillRect(QRect(0, 0, size.width(), size.height() / 6), band);
    // Faint diagonal lines over the whole field.
    painter.setPen(QPen(QColor(144, 16, 8), 1));
    // Each line rises at 45 degrees from the bottom edge, 24 pixels apart. Starting at minus the
    // height lets the leftmost lines reach the lower-left corner.
    for (int x = -size.height(); x < size.width(); x += 24)
        painter.drawLine(x, size.height(), x + size.height(), 0);
    // A thin frame, since the window has no border of its own.
    painter.setPen(QPen(QColor(208, 160, 64), 2));
    // Inset by one so that the 2-pixel pen, centred on the edge, stays inside the pixmap.
    painter.drawRect(QRect(1, 1, size.width() - 2, size.height() - 2));
    return pixmap;
}

QPixmap PaintProgressStrip(Strip strip)
{
    QPixmap pixmap(121, 25);
    QPainter painter(&pixmap);
    QLinearGradient fill(0, 0, 0, pixmap.height());
    if (strip == Strip::Converted) {
        fill.setColorAt(0, QColor(255, 224, 96));
        fill.setColorAt(1, QColor(224, 128, 0));
    } else {
        fill.setColorAt(0, QColor(96, 192, 255));
        fill.setColorAt(1, QColor(0, 64, 192));
    }
    painter.fillRect(pixmap.rect(), fill);
    painter.setPen(QColor(32, 0, 0));
    // Shrinking by one keeps the outline's right and bottom pixels inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap PaintFormBackground(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(240, 236, 224));
    fill.setColorAt(1, QColor(208, 200, 184));
    painter.fillRect(pixmap.rect(), fill);
    return pixmap;
}

} // namespace keytwine
