/*
 * Paints the credit emblem and the hide icon onto transparent square pixmaps of a requested size,
 * using antialiasing, so they stay smooth at any size.
 */
#include "credits/credit_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace keytwine {

QPixmap PaintCreditEmblem(int size)
{
    QPixmap pixmap(size, size);
    // The transparent fill lets the window show through wherever nothing is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The emblem is drawn on a 128-unit grid scaled to size; at 64 every coordinate halves and the
    // 8-unit pen becomes 4 pixels.
    painter.scale(size / 128.0, size / 128.0);
    const QColor gold(240, 176, 48);
    const QColor ivory(244, 240, 232);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(gold, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(40, 32), 16, 16);
    QPainterPath left(QPointF(40, 48));
    left.cubicTo(40, 62, 88, 66, 88, 80);
    // The shaft leaves the bottom of the ring at y 48, swings right to x 88 and back, and ends at
    // (56, 112). The ivory shaft mirrors it and is painted later, so it lies over the gold where
    // they cross.
    left.cubicTo(88, 94, 40, 98, 56, 112);
    painter.drawPath(left);
    painter.setPen(QPen(ivory, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(88, 32), 16, 16);
    QPainterPath right(QPointF(88, 48));
    right.cubicTo(88, 62, 40, 66, 40, 80);
    right.cubicTo(40, 94, 88, 98, 72, 112);
    painter.drawPath(right);
    return pixmap;
}

QPixmap PaintHideIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon is not scaled; its sizes are fractions of size. At 32 the margin is 3.2, the
    // outline is about 2.7 wide, and the bar runs at y 19.2 with width 4.
    painter.setPen(QPen(QColor(255, 200, 200), size / 12.0));
    painter.setBrush(QColor(96, 0, 0));
    const double margin = size / 10.0;
    painter.drawEllipse(QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    painter.setPen(QPen(QColor(255, 200, 200), size / 8.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(size * 0.3, size * 0.6), QPointF(size * 0.7, size * 0.6));
    return pixmap;
}

} // namespace keytwine
