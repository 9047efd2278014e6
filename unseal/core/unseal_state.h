// The decryptor's program-wide state and the steps a front end takes on it; one instance per program.
#pragma once

#include "key_boxes.h"
#include "keys.h"
#include "stages.h"
#include "unseal_pass.h"

namespace ktf::unseal {

struct UnsealState {
    StageMachine stages;
    BoxStore boxes;  // shared by both key dialogs
    KeyText theory;  // at most 16 bytes, from "KEY1DLG"
    KeyText keyword; // at most 22 bytes, from "PAS1DLG"
    int percentDone = 0;
    PassReport pass; // the report of the pass, once it has run
};

// A key dialog opens: clears the box store.
void OpenKeyDialog(UnsealState& state);

// A key dialog closes with OK (okPressed) or Cancel: on OK its key is taken from the boxes; the stage moves
// as the outcome says. Returns the outcome.
DialogOutcome CloseKeyDialog(UnsealState& state, KeyDialogKind dialog, bool okPressed);

// The progress dialog opens: percent done 0 and the stage moves on (5 becomes 6).
void OpenProgressDialog(UnsealState& state);

// The tick at stage 6: runs the pass on ownPath (the front end passes OwnProgramPath's result, or
// nullptr when that failed) and sets percent done to 100. Returns the report; a failed pass's message
// is PassErrorText(report.outcome), which the front end shows before calling EndPassStage.
const PassReport& RunPassStage(UnsealState& state, const char* ownPath);

// After the pass (and its message): the stage becomes 7 if the file was restored, 0 if the keys were
// wrong (they are asked again), else 100.
void EndPassStage(UnsealState& state);

} // namespace ktf::unseal
