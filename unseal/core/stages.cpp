/*
 * Moves StageMachine's stage counter. OnMainTick advances through the key dialogs, the progress
 * dialog and the pass, and the report methods set the stage from dialog outcomes and the pass
 * result. Any stage outside the normal run ends the program at the next tick.
 */
#include "stages.h"

namespace ktf::unseal {

TickAction StageMachine::OnMainTick()
{
    switch (stage_) {
    case kStageStart:
        stage_ = kStageTheoryDialogOpen;
        return TickAction::OpenTheoryDialog;
    case kStageTheoryDialogOpen:
    case kStageKeywordDialogOpen:
        return TickAction::None; // the dialog's modal loop lets the timer tick on
    case kStageBetweenDialogs:
        stage_ = kStageKeywordDue;
        return TickAction::None;
    case kStageKeywordDue:
        stage_ = kStageKeywordDialogOpen;
        return TickAction::OpenKeywordDialog;
    case kStageProgressDue:
        return TickAction::OpenProgressDialog;
    case kStagePassDue:
        // passStarted_ limits the pass to one run while ticks keep arriving during it; only
        // OnKeysRefused clears it.
        if (passStarted_)
            return TickAction::None;
        passStarted_ = true;
        return TickAction::RunPass;
    default:
        return stage_ == kStageRestored ? TickAction::StopOpenCompletionAndQuit : TickAction::StopAndQuit;
    }
}

void StageMachine::OnKeyDialogClosed(KeyDialogKind dialog, DialogOutcome outcome)
{
    const bool theory = dialog == KeyDialogKind::Theory;
    switch (outcome) {
    case DialogOutcome::KeyEntered:
        stage_ = theory ? kStageBetweenDialogs : kStageProgressDue;
        break;
    case DialogOutcome::FirstBoxEmpty:
        stage_ = theory ? kStageStart : kStageKeywordDue;
        break;
    case DialogOutcome::Cancelled:
        stage_ = kStageEnd;
        break;
    }
}

void StageMachine::OnProgressDialogOpened()
{
    // Relies on being called only at kStageProgressDue, turning 5 into 6.
    ++stage_;
}

void StageMachine::OnPassEnded(bool restored)
{
    stage_ = restored ? kStageRestored : kStageEnd;
}

void StageMachine::OnKeysRefused()
{
    stage_ = kStageStart;
    passStarted_ = false;
}

} // namespace ktf::unseal
