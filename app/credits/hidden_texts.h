// The two texts of the hidden messages that are not numbered texts. The program holds them only in
// scrambled form and unscrambles them (Xfar1) when they are shown.
#pragma once

#include <QString>

namespace keytwine {

// The 13-character message of the hidden view.
QString HiddenViewMessage();
// The one-line credit of the second hidden message: a date and the maker's name.
QString HiddenCreditLine();

} // namespace keytwine
