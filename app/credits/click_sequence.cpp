#include "credits/click_sequence.h"

namespace keytwine {

namespace {

// The counter after the click, or 0 when the click falls outside the window allowed for its label.
int Within(int clicks, int lowest, int highest)
{
    return clicks < lowest || clicks > highest ? 0 : clicks;
}

} // namespace

bool CountCreditClick(CreditLabel label, int& eggClicks, int& eggStage)
{
    const int clicks = eggClicks + 1;
    switch (label) {
    case CreditLabel::Label13:
        eggClicks = Within(clicks, 1, 1);
        return false;
    case CreditLabel::Label5:
        eggClicks = Within(clicks, 2, 3);
        return false;
    case CreditLabel::Label6:
        eggClicks = Within(clicks, 4, 6);
        return false;
    case CreditLabel::lblName:
        if (eggStage < kMaxEggStage)
            ++eggStage;
        eggClicks = Within(clicks, 7, kHiddenViewClicks);
        return eggClicks == kHiddenViewClicks;
    }
    return false;
}

} // namespace keytwine
