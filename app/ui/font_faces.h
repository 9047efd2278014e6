// The Windows faces that the text table and the forms name, mapped to installed faces of close metrics, so
// that captions sized for those faces keep their width where the faces themselves are missing.
#pragma once

namespace keytwine {

// Registers the substitutes with Qt's font matching; safe to call more than once. Call it before the first
// window is made.
void InstallFaceSubstitutes();

} // namespace keytwine
