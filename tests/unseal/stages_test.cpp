/*
 * Tests the stage machine behind the receiver's dialogs, driven one main-loop tick at a time.
 * UnsealState bundles the stages with the key boxes, both keys, the progress percentage and the
 * pass report. OpenKeyDialog, CloseKeyDialog, OpenProgressDialog and EndPassStage act on that
 * state, and each OnMainTick returns the action the loop must take. A normal run goes from stage 0
 * to 7: theory dialog, an idle tick, keyword dialog, progress dialog, the pass, and completion.
 * Cancel sets the stage to 100, and an empty first box reopens the same dialog.
 */
#include "unseal_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ktf::unseal {
namespace {

// Drives the state through the ticks up to the point where the given dialog is open.
void OpenUpTo(UnsealState& state, KeyDialogKind dialog)
{
    // The first tick from stage 0 opens the theory dialog.
    ASSERT_EQ(state.stages.OnMainTick(), TickAction::OpenTheoryDialog);
    if (dialog == KeyDialogKind::Theory)
        return;
    // Box 1 must be filled, or closing reports FirstBoxEmpty and the stage falls back.
    state.boxes.Set(1, 'k');
    CloseKeyDialog(state, KeyDialogKind::Theory, true);
    ASSERT_EQ(state.stages.OnMainTick(), TickAction::None); // the idle tick between the dialogs
    ASSERT_EQ(state.stages.OnMainTick(), TickAction::OpenKeywordDialog);
}

TEST(Stages, NormalRunStepsThroughEveryStage)
{
    UnsealState state;
    EXPECT_EQ(state.stages.Stage(), 0);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::OpenTheoryDialog);
    EXPECT_EQ(state.stages.Stage(), 1);
    // While the dialog is open, ticks do nothing and the stage stays at 1.
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::None); // ticks while the dialog is open
    EXPECT_EQ(state.stages.Stage(), 1);
    state.boxes.Set(1, 'a');
    state.boxes.Set(2, 'b');
    EXPECT_EQ(CloseKeyDialog(state, KeyDialogKind::Theory, true), DialogOutcome::KeyEntered);
    EXPECT_EQ(state.stages.Stage(), 2);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::None);
    EXPECT_EQ(state.stages.Stage(), 3);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::OpenKeywordDialog);
    EXPECT_EQ(state.stages.Stage(), 4);
    OpenKeyDialog(state);
    EXPECT_EQ(state.boxes.At(1), '\0') << "opening a dialog clears the boxes";
    state.boxes.Set(1, 'w');
    EXPECT_EQ(CloseKeyDialog(state, KeyDialogKind::Keyword, true), DialogOutcome::KeyEntered);
    EXPECT_EQ(state.stages.Stage(), 5);
    // The boxes become the key in order from box 1, so 'a' and 'b' make "ab".
    EXPECT_STREQ(reinterpret_cast<const char*>(state.theory.bytes), "ab");
    EXPECT_STREQ(reinterpret_cast<const char*>(state.keyword.bytes), "w");

    EXPECT_EQ(state.stages.OnMainTick(), TickAction::OpenProgressDialog);
    state.percentDone = 42;
    OpenProgressDialog(state);
    // Opening the progress dialog resets the percentage left over from before.
    EXPECT_EQ(state.percentDone, 0);
    EXPECT_EQ(state.stages.Stage(), 6);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::RunPass);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::None) << "a tick during the pass's message runs no second pass";
    state.stages.OnPassEnded(true);
    EXPECT_EQ(state.stages.Stage(), 7);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::StopOpenCompletionAndQuit);
}

// One row per dialog and button: the outcome CloseKeyDialog returns, the stage it leaves, and the
// action of the next tick.
struct OutcomeCase {
    KeyDialogKind dialog;
    bool okPressed;
    bool firstBoxFilled;
    DialogOutcome outcome;
    int stage;
    TickAction nextTick;
};

class DialogOutcomes : public testing::TestWithParam<OutcomeCase> {};

TEST_P(DialogOutcomes, SetTheStageAndTheNextTick)
{
    const OutcomeCase& c = GetParam();
    UnsealState state;
    OpenUpTo(state, c.dialog);
    // The key of the dialog under test is preset to "old" to show whether closing replaced it.
    KeyText& key = c.dialog == KeyDialogKind::Theory ? state.theory : state.keyword;
    key.Assign("old");
    OpenKeyDialog(state);
    if (c.firstBoxFilled)
        state.boxes.Set(1, 'x');
    state.boxes.Set(2, 'y');

    EXPECT_EQ(CloseKeyDialog(state, c.dialog, c.okPressed), c.outcome);
    EXPECT_EQ(state.stages.Stage(), c.stage);
    EXPECT_EQ(state.stages.OnMainTick(), c.nextTick);
    // Cancel keeps "old". OK with box 1 empty gives "" even though box 2 holds 'y'. OK with both
    // boxes filled gives "xy".
    const char* expectedKey = !c.okPressed ? "old" : c.firstBoxFilled ? "xy" : "";
    EXPECT_STREQ(reinterpret_cast<const char*>(key.bytes), expectedKey);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(BothDialogs, DialogOutcomes, testing::Values(
    OutcomeCase{KeyDialogKind::Theory,  true,  true,  DialogOutcome::KeyEntered,    2,   TickAction::None},
    OutcomeCase{KeyDialogKind::Theory,  true,  false, DialogOutcome::FirstBoxEmpty, 0,   TickAction::OpenTheoryDialog},
    OutcomeCase{KeyDialogKind::Theory,  false, true,  DialogOutcome::Cancelled,     100, TickAction::StopAndQuit},
    OutcomeCase{KeyDialogKind::Keyword, true,  true,  DialogOutcome::KeyEntered,    5,   TickAction::OpenProgressDialog},
    OutcomeCase{KeyDialogKind::Keyword, true,  false, DialogOutcome::FirstBoxEmpty, 3,   TickAction::OpenKeywordDialog},
    OutcomeCase{KeyDialogKind::Keyword, false, true,  DialogOutcome::Cancelled,     100, TickAction::StopAndQuit}));
// clang-format on

TEST(Stages, FailedPassEndsWithoutCompletion)
{
    // A bare StageMachine is moved straight past the keyword dialog, with no earlier ticks.
    StageMachine stages;
    stages.OnKeyDialogClosed(KeyDialogKind::Keyword, DialogOutcome::KeyEntered);
    stages.OnProgressDialogOpened();
    ASSERT_EQ(stages.OnMainTick(), TickAction::RunPass);
    // A failed pass skips the completion step and quits.
    stages.OnPassEnded(false);
    EXPECT_EQ(stages.Stage(), kStageEnd);
    EXPECT_EQ(stages.OnMainTick(), TickAction::StopAndQuit);
}

// Wrong keys send the run back to the first key dialog, and the pass runs again once both are entered; every
// other outcome ends it.
TEST(Stages, WrongKeysAskBothKeysAgain)
{
    struct Case {
        PassOutcome outcome;
        int stage;
    };
    // EndPassStage reads pass.outcome: WrongKeys returns to kStageStart, Damaged and OutputExists
    // go to kStageEnd, and Restored reaches kStageRestored.
    for (const Case& c : {Case{PassOutcome::WrongKeys, kStageStart}, Case{PassOutcome::Damaged, kStageEnd},
                          Case{PassOutcome::OutputExists, kStageEnd}, Case{PassOutcome::Restored, kStageRestored}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        UnsealState state;
        state.stages.OnKeyDialogClosed(KeyDialogKind::Keyword, DialogOutcome::KeyEntered);
        OpenProgressDialog(state);
        ASSERT_EQ(state.stages.OnMainTick(), TickAction::RunPass);
        state.pass.outcome = c.outcome;
        EndPassStage(state);
        EXPECT_EQ(state.stages.Stage(), c.stage);
    }

    UnsealState state;
    state.stages.OnKeyDialogClosed(KeyDialogKind::Keyword, DialogOutcome::KeyEntered);
    OpenProgressDialog(state);
    ASSERT_EQ(state.stages.OnMainTick(), TickAction::RunPass);
    state.pass.outcome = PassOutcome::WrongKeys;
    EndPassStage(state);
    // After WrongKeys, both dialogs are walked again from the start.
    OpenUpTo(state, KeyDialogKind::Keyword);
    state.boxes.Set(1, 'w');
    CloseKeyDialog(state, KeyDialogKind::Keyword, true);
    ASSERT_EQ(state.stages.OnMainTick(), TickAction::OpenProgressDialog);
    OpenProgressDialog(state);
    // The percentage is reset for the second pass too.
    EXPECT_EQ(state.percentDone, 0);
    EXPECT_EQ(state.stages.OnMainTick(), TickAction::RunPass) << "the second pair of keys is tried";
}

} // namespace
} // namespace ktf::unseal
