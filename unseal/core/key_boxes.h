// The one-character boxes of the two key dialogs: the shared box store, the box handler and the key a
// confirmed dialog yields.
//
// The boxes work on bytes: a front end passes a box's text as bytes in its character encoding (a
// double-byte or multi-byte character gives its bytes), and the handler stores one byte per box.
#pragma once

#include "key_form_rules.h"
#include "keys.h"
#include "stages.h"

#include <cstddef>

namespace ktf::unseal {

inline constexpr int kFirstBoxId = 1000;                   // control identifier of box 1; box n is kFirstBoxId + n - 1
inline constexpr int kTheoryBoxes = kTheoryPasswordLength; // "KEY1DLG"
inline constexpr int kKeywordBoxes = kKeywordLength;       // "PAS1DLG"
inline constexpr int kBoxMaxChars = 2; // length limit set on every box at the dialog's start-up tick

// Number of boxes of a key dialog.
constexpr int BoxCount(KeyDialogKind dialog)
{
    return dialog == KeyDialogKind::Theory ? kTheoryBoxes : kKeywordBoxes;
}

// One stored byte per box, boxes numbered from 1; both dialogs share one store, cleared when either opens.
class BoxStore {
public:
    void Clear();
    // The byte stored for box (1..kKeywordBoxes), 0 when it holds none or box is out of range.
    char At(int box) const;
    void Set(int box, char c);

private:
    char cells_[kKeywordBoxes + 1][2] = {}; // cell n: the character of box n and a zero byte
};

// What the front end must do after a box event.
struct BoxReaction {
    bool setText = false; // set the box's text to `text` (one byte and a terminator); failures are ignored
    char text[2] = {};
    int focusBox = 0; // box (1-based) to move the focus to; 0 leaves the focus where it is
};

// The box handler: box `box` (1..boxCount) of a dialog with boxCount boxes reports that its text is now
// text[0..length). An empty text changes nothing. Otherwise one byte is stored for the box (the second one
// typed when the first equals the byte already stored, else the first), the box's text is set to it alone
// and the focus moves to the next box (it stays in the last one). Returns a reaction that does nothing for
// a box outside 1..boxCount.
BoxReaction HandleBoxText(BoxStore& store, int boxCount, int box, const char* text, size_t length);

// Held while the box handler runs, so that the text change it causes itself is ignored.
class ReentryGuard {
public:
    bool Held() const { return held_; }

    class Hold {
    public:
        explicit Hold(ReentryGuard& guard) : guard_(guard) { guard_.held_ = true; }
        ~Hold() { guard_.held_ = false; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ReentryGuard& guard_;
    };

private:
    bool held_ = false;
};

// OK in a key dialog: the key becomes the stored bytes of boxes 1..boxCount up to the first box holding
// none. Returns KeyEntered, or FirstBoxEmpty when box 1 holds nothing (the key is then empty).
DialogOutcome ConfirmKeyDialog(const BoxStore& store, int boxCount, KeyText& key);

} // namespace ktf::unseal
