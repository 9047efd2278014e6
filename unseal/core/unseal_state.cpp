/*
 * Carries a front end's dialog events into the shared state. A key dialog fills the box store and,
 * on OK, the chosen key. The progress dialog resets the percent. The pass stage runs the
 * decryption and keeps its report, which EndPassStage then turns into the next stage.
 */
#include "unseal_state.h"

namespace ktf::unseal {

void OpenKeyDialog(UnsealState& state)
{
    state.boxes.Clear();
}

DialogOutcome CloseKeyDialog(UnsealState& state, KeyDialogKind dialog, bool okPressed)
{
    DialogOutcome outcome = DialogOutcome::Cancelled;
    if (okPressed) {
        KeyText& key = dialog == KeyDialogKind::Theory ? state.theory : state.keyword;
        outcome = ConfirmKeyDialog(state.boxes, BoxCount(dialog), key);
    }
    state.stages.OnKeyDialogClosed(dialog, outcome);
    return outcome;
}

void OpenProgressDialog(UnsealState& state)
{
    state.percentDone = 0;
    state.stages.OnProgressDialogOpened();
}

const PassReport& RunPassStage(UnsealState& state, const char* ownPath)
{
    // No percent callback is passed, so this pass cannot be cancelled from here.
    state.pass = RunUnsealPass(ownPath, state.theory, state.keyword);
    state.percentDone = state.pass.percent;
    return state.pass;
}

void EndPassStage(UnsealState& state)
{
    if (state.pass.outcome == PassOutcome::WrongKeys)
        state.stages.OnKeysRefused();
    else
        state.stages.OnPassEnded(state.pass.outcome == PassOutcome::Restored);
}

} // namespace ktf::unseal
