// The application's levels: one row per level, in the order of the level buttons. The engine's table
// (levels.h) gives each level's number, code and extension; this one adds what the window shows for it.
// Adding a level is one row here, one in the engine's table, and the level's own behaviour.
#pragma once

#include "levels.h"

#include <QString>

#include <iterator>

namespace keytwine {

struct AppLevel {
    char code;                 // the engine's level code
    int statusText;            // the status line's words for the level
    const char* buttonCaption; // Label10 beside the level's option button
    bool inHiddenView;         // its button stays when the hidden view takes the log's place
};

// clang-format off
inline constexpr AppLevel kAppLevels[] = {
    {ktf::kLevelLow,    355, "KTF (LOW)",  false},
    {ktf::kLevelMiddle, 356, "KT2 (Mid)",  false},
    {ktf::kLevelHigh,   366, "KT3 (High)", true},
};
// clang-format on

inline constexpr int kLevelCount = static_cast<int>(std::size(kAppLevels));
// The level of a new installation and of a settings record that names none.
inline constexpr int kDefaultLevel = 2;

// The extension of the level at index (0..kLevelCount-1), as LevelExt holds it.
QString LevelExtensionAt(int index);
// The index of the level whose extension is exactly extension; -1 for none.
int LevelIndexOf(const QString& extension);

} // namespace keytwine
