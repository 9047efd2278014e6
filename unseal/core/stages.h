// The stage counter of the self-extracting decryptor and what each main-timer tick does with it.
//
// The program is driven by one main timer: every tick looks at the stage, may move it on, and tells the
// front end which dialog to open or whether to run the pass or end. Dialog outcomes and the progress
// dialog's opening move the stage as well. Everything here is pure; the front end owns the timers and
// the dialogs and reports back.
#pragma once

namespace ktf::unseal {

// Timer identifiers and periods, shared by every front end.
inline constexpr int kMainTimerId = 32767;
inline constexpr int kMainTimerFirstMs = 3000; // first tick after start-up
inline constexpr int kMainTimerMs = 200;       // every tick restarts the timer with this period
inline constexpr int kProgressTimerId = 32766;
inline constexpr int kProgressTimerMs = 311;
inline constexpr int kDialogTimerId = 32765; // one tick, sets up a key dialog or the completion dialog
inline constexpr int kDialogTimerMs = 200;

// Stages of a normal run, in order; any other value ends the program at the next tick.
inline constexpr int kStageStart = 0;
inline constexpr int kStageTheoryDialogOpen = 1;
inline constexpr int kStageBetweenDialogs = 2;
inline constexpr int kStageKeywordDue = 3;
inline constexpr int kStageKeywordDialogOpen = 4;
inline constexpr int kStageProgressDue = 5;
inline constexpr int kStagePassDue = 6;
inline constexpr int kStageRestored = 7;
inline constexpr int kStageEnd = 100; // Cancel, or a pass that restored nothing

// What the front end does after a main-timer tick (it has already restarted the timer at kMainTimerMs).
enum class TickAction {
    None,                      // a dialog is open or an idle tick between the dialogs
    OpenTheoryDialog,          // open "KEY1DLG" modally, then report with OnKeyDialogClosed
    OpenKeywordDialog,         // open "PAS1DLG" modally, then report with OnKeyDialogClosed
    OpenProgressDialog,        // set percent done to 0 and open dialog 129 modally (it calls OnProgressDialogOpened)
    RunPass,                   // run the decryption pass once, show its error if any, then report with OnPassEnded
    StopOpenCompletionAndQuit, // stop the main timer, open dialog 103 modally, then destroy the main window
    StopAndQuit,               // stop the main timer and destroy the main window
};

// Which key dialog closed.
enum class KeyDialogKind { Theory, Keyword };

// How a key dialog closed.
enum class DialogOutcome {
    KeyEntered,    // OK with a character stored for box 1
    FirstBoxEmpty, // OK with nothing stored for box 1: the same dialog opens again
    Cancelled,     // Cancel, Escape or the close box
};

class StageMachine {
public:
    int Stage() const { return stage_; }

    // One main-timer tick: moves the stage as the tick does and returns what the front end must do.
    TickAction OnMainTick();

    // A key dialog has closed: theory password 2 / 0 / 100, keyword 5 / 3 / 100 for key entered, first
    // box empty, cancelled.
    void OnKeyDialogClosed(KeyDialogKind dialog, DialogOutcome outcome);

    // The progress dialog has opened: the stage moves on by one (5 becomes 6, so the next tick runs the pass).
    void OnProgressDialogOpened();

    // The pass has run and its error, if any, has been shown: 7 (completion dialog at the next tick) if it restored the
    // file, else 100 (the error has been shown; the program ends without announcing a file).
    void OnPassEnded(bool restored);

    // The pass found the keys wrong (a sealed receiver) and its message has been shown: both keys are asked
    // again, from the theory password's dialog at the next tick.
    void OnKeysRefused();

private:
    int stage_ = kStageStart;
    bool passStarted_ = false; // ticks that come while the pass's error message is shown do nothing
};

} // namespace ktf::unseal
