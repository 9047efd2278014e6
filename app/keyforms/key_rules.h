// The character a key of the key forms types, and which characters a key may hold.
#pragma once

#include "keyforms/virtual_keys.h"

#include <QChar>

namespace keytwine {

// The character of a virtual-key code: the character with that code, upper case when any modifier is
// held and lower case otherwise, replaced by the Japanese layout's punctuation table where it applies.
QChar KeyDownCharacter(int virtualKey, KeyModifiers modifiers);

// A character a key may hold (key_form_rules.h), letters in either case.
bool IsAcceptedKeyCharacter(QChar c);

} // namespace keytwine
