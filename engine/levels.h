// The encryption levels: the number a user chooses, the code the engine knows and the extension its files
// end in. The engine, the decryptor, ktf and the application all read the levels from this table.
#pragma once

#include <cstddef>

namespace ktf {

inline constexpr char kLevelLow = 'F';
inline constexpr char kLevelMiddle = '2';
inline constexpr char kLevelHigh = '3';
inline constexpr int kLevelExtensionLength = 4;

struct LevelRow {
    int number; // as a user chooses it: 1, 2, 3
    char code;  // as the engine's interface takes it
    char extension[kLevelExtensionLength + 1];
};

// clang-format off
inline constexpr LevelRow kLevels[] = {
    {1, kLevelLow,    ".KTF"},
    {2, kLevelMiddle, ".KT2"},
    {3, kLevelHigh,   ".KT3"},
};
// clang-format on

// The row of a level code or of a level number; nullptr for any other.
constexpr const LevelRow* LevelByCode(int code)
{
    for (const LevelRow& row : kLevels)
        if (row.code == code)
            return &row;
    return nullptr;
}

constexpr const LevelRow* LevelByNumber(int number)
{
    for (const LevelRow& row : kLevels)
        if (row.number == number)
            return &row;
    return nullptr;
}

constexpr bool IsLevelCode(int code)
{
    return LevelByCode(code) != nullptr;
}

// The extension of a level code; nullptr for any other code.
constexpr const char* LevelExtension(int code)
{
    const LevelRow* row = LevelByCode(code);
    return row != nullptr ? row->extension : nullptr;
}

} // namespace ktf
