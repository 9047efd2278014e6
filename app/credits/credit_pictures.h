// Pictures of the credits corner, painted by the program: the emblem (Image1) and the hide icons (Image2).
#pragma once

#include <QPixmap>

namespace keytwine {

// Two key rings whose shafts twine, as in the program's icon.
QPixmap PaintCreditEmblem(int size);
// A small round button with a bar: hides the main window to its taskbar button.
QPixmap PaintHideIcon(int size);

} // namespace keytwine
