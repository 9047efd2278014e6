/*
 * Gathers the decryptor's Qt glue: byte and text conversion through the file system's encoding,
 * the dialog fonts, dialog units, centring and a padlock icon painted at run time. A DialogUnits
 * object is built from a font and then maps layout rectangles to pixel geometry, so a dialog's
 * font must be set before its units are measured.
 */
#include "qt_support.h"

#include "texts.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace ktf::unseal {

QString PathText(const char* path)
{
    return QFile::decodeName(QByteArray(path));
}

QString BoxDisplay(char stored)
{
    // Cast first, so that bytes above 127 become code points 128 to 255 and not negative char
    // values.
    const auto byte = static_cast<unsigned char>(stored);
    if (byte == 0)
        return {};
    // A lone lead byte of a multi-byte character is no character of its own: it shows as its Latin-1 form.
    return QString(QChar(static_cast<char16_t>(byte)));
}

QByteArray BoxBytes(const QString& text, char stored)
{
    const QString shown = BoxDisplay(stored);
    QByteArray bytes;
    for (const QChar c : text) {
        // A character equal to the stored byte's shown form maps back to that raw byte, whatever
        // the encoding would give for it. An empty display (stored byte 0) matches no character.
        if (!shown.isEmpty() && c == shown.front()) {
            bytes.append(stored);
        } else {
            const QByteArray encoded = QFile::encodeName(QString(c));
            // A character the encoding gives no bytes for is dropped; of a multi-byte result only
            // the first byte is kept.
            if (!encoded.isEmpty())
                bytes.append(encoded.front());
        }
    }
    return bytes;
}

QFont KeyDialogFont()
{
    QFont font;
    font.setFamilies({Text(kDialogFont), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPointSize(kDialogFontPoints);
    return font;
}

QFont CompletionDialogFont()
{
    QFont font;
    font.setFamilies({Text(kCompletionFont), QStringLiteral("IPAPGothic")});
    font.setPointSize(kCompletionFontPoints);
    return font;
}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average width of the 52 Latin letters, rounded, as the dialog manager measures it.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52-letter width is halved twice with rounding: a total of 338 gives 338/26 = 13, then
    // (13+1)/2 = 7, which is 6.5 rounded up.
    averageWidth_ = std::max(1, (letters / 26 + 1) / 2);
    height_ = std::max(1, metrics.height());
}

int DialogUnits::X(int units) const
{
    // A quarter of the average width, rounded to nearest: 10 units at width 7 give (70+2)/4 = 18
    // pixels.
    return (units * averageWidth_ + 2) / 4;
}

int DialogUnits::Y(int units) const
{
    return (units * height_ + 4) / 8;
}

QRect DialogUnits::Map(const DialogRect& r) const
{
    return {X(r.x), Y(r.y), X(r.width), Y(r.height)};
}

void CentreOnScreen(QWidget* widget)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect desktop = screen->geometry();
    // Once the window is shown, the frame includes its title bar. expandedTo keeps at least the
    // client size when the frame is not yet larger.
    const QSize size = widget->frameGeometry().size().expandedTo(widget->size());
    widget->move(desktop.x() + (desktop.width() - size.width()) / 2,
                 desktop.y() + (desktop.height() - size.height()) / 2);
}

QIcon UnsealIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    painter.drawArc(9, 3, 14, 16, 0, 180 * 16); // shackle of a padlock
    painter.drawLine(9, 11, 9, 15);
    painter.drawLine(23, 11, 23, 15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 150, 30));
    painter.drawRoundedRect(5, 14, 22, 16, 3, 3);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawEllipse(14, 19, 4, 4);
    painter.end();
    return QIcon(pixmap);
}

} // namespace ktf::unseal
