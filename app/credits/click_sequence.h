// The click sequence on the credit labels and the tagline that opens the hidden view: one click on
// Label13, two on Label5, three on Label6, then six on lblName, with no other of these clicks between.
#pragma once

namespace keytwine {

enum class CreditLabel { Label13, Label5, Label6, lblName };

inline constexpr int kHiddenViewClicks = 12;
inline constexpr int kMaxEggStage = 7;

// Counts one click into eggClicks (and, for lblName, eggStage); returns true when the click completes
// the sequence and the hidden view is to be entered.
bool CountCreditClick(CreditLabel label, int& eggClicks, int& eggStage);

} // namespace keytwine
