// Places and sizes of the decryptor's dialogs in dialog units, shared by every front end. A dialog unit
// is a quarter of the dialog font's average character width horizontally and an eighth of its character
// height vertically.
#pragma once

#include "key_boxes.h"
#include "resource_ids.h"
#include "stages.h"

namespace ktf::unseal {

struct DialogRect {
    int x, y, width, height;
};

struct KeyDialogLayout {
    const char* templateName; // "KEY1DLG" or "PAS1DLG"
    int boxCount;
    DialogRect dialog; // x, y unused: dialogs are centred on the screen
    DialogRect ok;
    DialogRect cancel;
    DialogRect prompt; // two lines high: the prompt wraps where the font is wider
    DialogRect author; // "by Orlend"
    DialogRect icon;
};

// Left edges of the keyword dialog's boxes (the theory password dialog uses the first ones); all at top 22,
// 11 x 14.
inline constexpr int kBoxLefts[kKeywordBoxes] = {18,  27,  37,  47,  57,  65,  75,  85,  95,  105, 115,
                                                 125, 134, 143, 153, 163, 173, 183, 193, 201, 211, 221};
inline constexpr int kBoxTop = 22;
inline constexpr int kBoxWidth = 11;
inline constexpr int kBoxHeight = 14;

inline constexpr KeyDialogLayout kTheoryDialogLayout{"KEY1DLG",         kTheoryBoxes,      {0, 0, 209, 73},
                                                     {106, 55, 50, 14}, {156, 55, 50, 14}, {24, 3, 182, 18},
                                                     {8, 58, 60, 8},    {4, 4, 16, 16}};
inline constexpr KeyDialogLayout kKeywordDialogLayout{"PAS1DLG",         kKeywordBoxes,     {0, 0, 251, 73},
                                                      {142, 53, 50, 14}, {193, 53, 50, 14}, {24, 3, 224, 18},
                                                      {8, 56, 60, 8},    {4, 4, 16, 16}};

constexpr const KeyDialogLayout& LayoutOf(KeyDialogKind dialog)
{
    return dialog == KeyDialogKind::Theory ? kTheoryDialogLayout : kKeywordDialogLayout;
}

// Progress dialog 129: icon, two lines of text, "by Orlend", and the hidden percent field and "%".
struct ProgressDialogLayout {
    DialogRect dialog, icon, line1, line2, author, percent, percentSign;
};
inline constexpr ProgressDialogLayout kProgressDialogLayout{{0, 0, 200, 60},   {8, 8, 16, 16},   {32, 10, 164, 10},
                                                            {32, 24, 164, 10}, {140, 46, 56, 8}, {32, 44, 20, 8},
                                                            {54, 44, 10, 8}};

// Completion dialog 103: icon, text, the path field, text, OK and "by Orlend".
struct CompletionDialogLayout {
    DialogRect dialog, icon, line1, path, line2, ok, author;
};
inline constexpr CompletionDialogLayout kCompletionDialogLayout{{0, 0, 240, 84},   {8, 8, 16, 16},    {32, 10, 200, 10},
                                                                {32, 24, 200, 12}, {32, 40, 200, 10}, {95, 62, 50, 14},
                                                                {180, 72, 56, 8}};

} // namespace ktf::unseal
