#include "ui/control_fonts.h"

#include "ui/text_font.h"

namespace keytwine {

// The character-set text (362) has no counterpart in Qt's fonts, which choose glyphs by script themselves.
void ApplyControlFonts(std::initializer_list<ControlFont> controls)
{
    for (const ControlFont& entry : controls) {
        if (entry.control != nullptr)
            SetTextFont(entry.control, entry.nameText,
                        entry.size == FontSize::Normal  ? 335
                        : entry.size == FontSize::Small ? 336
                                                        : 0);
    }
}

} // namespace keytwine
