// The fonts of controls from the text table: every control gets the face of a name text (334 for the
// most) in the normal size (335), the small size (336) or its size unchanged. The window and the credits
// each list their own controls.
#pragma once

#include <initializer_list>

class QWidget;

namespace keytwine {

enum class FontSize { Normal, Small, Unchanged };

struct ControlFont {
    QWidget* control;
    FontSize size;
    int nameText = 334;
};

void ApplyControlFonts(std::initializer_list<ControlFont> controls);

} // namespace keytwine
