/*
 * Applies fonts from the text table to the main window and then to each control in kControlFonts,
 * in table order. Each entry pairs a control's object name with a text number for the face and a
 * size kind, and Apply turns the size kind into the size argument of SetTextFont. A control whose
 * name matches no child is skipped.
 */
#include "lifecycle/font_setting.h"

#include "ui/text_font.h"

#include <QWidget>

namespace keytwine {

namespace {

enum class Size { Normal, Small, Unchanged };

struct ControlFont {
    const char* control;
    int nameText;
    Size size;
};

// The character-set text (362) has no counterpart in Qt's fonts, which choose glyphs by script themselves.
// clang-format off
constexpr ControlFont kControlFonts[] = {
    {"Label12", 334, Size::Normal}, {"Label2", 334, Size::Normal}, {"Label3", 334, Size::Normal},
    {"Label6", 334, Size::Small}, {"Label13", 334, Size::Small}, {"Label4", 334, Size::Small},
    {"Label7", 334, Size::Normal}, {"txtSelectFile", 334, Size::Normal}, {"lvlCNV", 334, Size::Normal},
    {"cmdWay", 334, Size::Small}, {"cmdPWDIN", 334, Size::Small},
    {"cmdGO", 334, Size::Normal}, {"cmdRead", 334, Size::Normal}, {"cmdQuit", 334, Size::Normal},
    {"cmdMan", 334, Size::Small}, {"cmdConf", 334, Size::Small},
    {"Drive1", 334, Size::Small}, {"Dir1", 334, Size::Small}, {"File1", 334, Size::Small},
    {"rtxStruct", 334, Size::Unchanged},
    {"chkErase", 334, Size::Small}, {"lblLock", 334, Size::Small}, {"lblLockON", 334, Size::Small},
    {"lblLockOff", 334, Size::Small},
    {"lblName", 337, Size::Unchanged}, {"lblAuthExp", 334, Size::Unchanged},
};
// clang-format on

void Apply(QWidget* widget, int nameText, Size size)
{
    // Normal passes 335 and Small passes 336 as the size text, while Unchanged passes 0.
    SetTextFont(widget, nameText, size == Size::Normal ? 335 : size == Size::Small ? 336 : 0);
}

} // namespace

void FontSetting(QWidget* frmCipher)
{
    Apply(frmCipher, 334, Size::Normal);
    for (const ControlFont& entry : kControlFonts) {
        // findChild searches all descendants by default, so a control nested inside a frame is
        // still found. A name with no widget is skipped without error.
        if (auto* widget = frmCipher->findChild<QWidget*>(QString::fromLatin1(entry.control)))
            Apply(widget, entry.nameText, entry.size);
    }
}

} // namespace keytwine
