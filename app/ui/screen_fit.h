// Windows sized in twips can be larger than a small or highly scaled screen.
#pragma once

class QWidget;

namespace keytwine {

// Shrinks a top-level window that does not fit the free area of the screen it opens on, leaving room for
// the frame the desktop adds, and places it inside that area. A window that fits keeps its size and place.
void FitToScreen(QWidget& window);

} // namespace keytwine
