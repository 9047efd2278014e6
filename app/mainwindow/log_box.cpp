/*
 * A read-only QTextEdit whose lines are held to a given sub-rectangle by viewport margins, with a
 * vertical scroll bar of its own placed just right of that rectangle. Both built-in bars are
 * switched off; FollowRange copies range, steps and value from the built-in vertical bar to the
 * own one, and the two bars mirror each other's value. SetTextArea and every resize recompute the
 * margins and the bar's place.
 */
#include "mainwindow/log_box.h"

#include <QScrollBar>

namespace keytwine {

LogBox::LogBox(QWidget* parent) : QTextEdit(parent), bar_(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("rtxStruct"));
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    bar_->setObjectName(QStringLiteral("rtxStructScroll"));
    bar_->hide();
    // The built-in bar, though hidden, keeps following the document; this one mirrors it both ways.
    QScrollBar* inner = verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, &LogBox::FollowRange);
    // Mirroring both ways does not loop, since setting a scroll bar to the value it already has
    // emits no valueChanged.
    connect(inner, &QScrollBar::valueChanged, bar_, &QScrollBar::setValue);
    connect(bar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
}

void LogBox::SetTextArea(const QRect& area)
{
    textArea_ = area;
    PlaceTextArea();
}

void LogBox::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    PlaceTextArea();
}

void LogBox::PlaceTextArea()
{
    // Until SetTextArea gives a non-empty area, the margins and the bar are left as they are.
    if (textArea_.isEmpty())
        return;
    const int barWidth = bar_->sizeHint().width();
    const QRect lines = textArea_.adjusted(0, 0, -barWidth, 0);
    // Viewport margins count from the inside of the frame.
    const QRect inside = contentsRect();
    // Example: contentsRect (1,1)-(398,298), area at (10,20) of 200×100, bar 16 wide: lines end at
    // x 193 and y 119, margins are 9, 19, 205, 179, and the bar sits at x 194.
    setViewportMargins(lines.left() - inside.left(), lines.top() - inside.top(), inside.right() - lines.right(),
                       inside.bottom() - lines.bottom());
    bar_->setGeometry(lines.right() + 1, lines.top(), barWidth, lines.height());
}

void LogBox::FollowRange(int minimum, int maximum)
{
    const QScrollBar* inner = verticalScrollBar();
    bar_->setRange(minimum, maximum);
    bar_->setPageStep(inner->pageStep());
    bar_->setSingleStep(inner->singleStep());
    bar_->setValue(inner->value());
    bar_->setVisible(maximum > minimum);
}

} // namespace keytwine
