/*
 * Keeps one byte per key-dialog box in BoxStore. HandleBoxText picks and stores that byte, then
 * tells the front end to rewrite the box and move the focus. ConfirmKeyDialog later joins the
 * stored bytes of boxes 1..boxCount into the key.
 */
#include "key_boxes.h"

namespace ktf::unseal {

void BoxStore::Clear()
{
    for (auto& cell : cells_)
        cell[0] = cell[1] = '\0';
}

char BoxStore::At(int box) const
{
    return box >= 1 && box <= kKeywordBoxes ? cells_[box][0] : '\0';
}

void BoxStore::Set(int box, char c)
{
    if (box >= 1 && box <= kKeywordBoxes)
        cells_[box][0] = c;
}

BoxReaction HandleBoxText(BoxStore& store, int boxCount, int box, const char* text, size_t length)
{
    BoxReaction reaction;
    if (box < 1 || box > boxCount || box > kKeywordBoxes || length == 0 || text[0] == '\0')
        return reaction; // an emptied box keeps its stored character and the focus

    const char stored = store.At(box);
    const char first = text[0];
    const char second = length >= 2 ? text[1] : '\0';
    char chosen = first;
    // Example: the box holds 'a' and its text becomes "ab", so the typed 'b' is chosen; a text of
    // "a" or "aa" keeps 'a'.
    if (stored != '\0' && first == stored)
        chosen = second != '\0' && second != stored ? second : stored; // the new character was typed after
    store.Set(box, chosen);

    reaction.setText = true;
    reaction.text[0] = chosen;
    reaction.focusBox = box < boxCount ? box + 1 : 0;
    return reaction;
}

DialogOutcome ConfirmKeyDialog(const BoxStore& store, int boxCount, KeyText& key)
{
    // Zeroed with one spare byte, so the key stays terminated even when every box is filled.
    char bytes[kKeywordBoxes + 1] = {};
    for (int box = 1; box <= boxCount && box <= kKeywordBoxes; ++box)
        bytes[box - 1] = store.At(box);
    key.Assign(bytes); // stops at the first box without a character
    return store.At(1) == '\0' ? DialogOutcome::FirstBoxEmpty : DialogOutcome::KeyEntered;
}

} // namespace ktf::unseal
