// A key typed as one line on a terminal, taken as the key dialogs take it: each character fills one box
// (of a multi-byte character its first byte, as a box keeps it), and confirming gives the dialog's outcome.
#pragma once

#include "unseal_state.h"

#include <cstddef>

namespace ktf::unseal {

enum class TypedKey {
    Entered,     // the key is stored and the stage moved on, as OK with box 1 filled does
    Empty,       // nothing typed: the stage moved back, as OK with box 1 empty does; ask again
    TooLong,     // more characters than the dialog has boxes: nothing changed; ask again
    NotTypeable, // a control character, which no box takes: nothing changed; ask again
};

// Enters line[0..length) (UTF-8, without its line end) into the key dialog of that kind.
TypedKey EnterTypedKey(UnsealState& state, KeyDialogKind dialog, const char* line, size_t length);

} // namespace ktf::unseal
