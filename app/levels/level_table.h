// The application's levels: one row per level, in the order of the level buttons. The engine's table
// (levels.h) gives each scrambled level's number, code and extension, and its header the sealed level's;
// this one adds what the window shows for each.
// Adding a level is one row here, one in the engine's table, and the level's own behaviour.
#pragma once

#include "ktfengine.h"
#include "levels.h"

#include <QString>

#include <iterator>

namespace keytwine {

struct AppLevel {
    char code;                 // the engine's level code
    int statusText;            // the status line's words for the level
    const char* buttonCaption; // Label10 beside the level's option button, the same in both languages
    int buttonCaptionText;     // or, when not 0, the text of that caption in each language
    int toolTipText;           // what the level protects against, on its button and caption
    bool inHiddenView;         // its button stays when the hidden view takes the log's place
};

// clang-format off
inline constexpr AppLevel kAppLevels[] = {
    {ktf::kLevelLow,    355, "KTF (LOW)",  0,   403, false},
    {ktf::kLevelMiddle, 356, "KT2 (Mid)",  0,   403, false},
    {ktf::kLevelHigh,   366, "KT3 (High)", 0,   403, true},
    {KTF_LEVEL_SEALED,  401, nullptr,      402, 404, false},
};
// clang-format on

inline constexpr int kLevelCount = static_cast<int>(std::size(kAppLevels));
// The level of new settings: the sealed level.
inline constexpr int kDefaultLevel = 3;
// The level of a settings record that names none it knows: the default of the versions that wrote
// records before the sealed level existed.
inline constexpr int kRecordDefaultLevel = 2;

// The extension of the level at index (0..kLevelCount-1), as LevelExt holds it.
QString LevelExtensionAt(int index);
// The index of the level whose extension is exactly extension; -1 for none.
int LevelIndexOf(const QString& extension);
// The caption beside the level's option button in the current language.
QString LevelCaptionAt(int index);
// True for the sealed level, whose jobs are the engine's sealed jobs.
bool IsSealedLevel(int index);
// True when extension is the sealed level's.
bool IsSealedExtension(const QString& extension);

} // namespace keytwine
