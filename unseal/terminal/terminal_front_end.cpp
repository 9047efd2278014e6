#include "terminal_front_end.h"

#include "name_choice.h"
#include "posix/stop_signals.h"
#include "progress.h"
#include "shown_name.h"
#include "typed_key.h"
#include "unseal_state.h"

#include <cstring>
#include <initializer_list>

namespace ktf::unseal {
namespace {

// Longest line kept: more than any key of 22 characters of up to four bytes each.
constexpr size_t kLineBytes = 128;

// A path with its control bytes escaped: a name block or a file name must not drive the terminal.
void WriteName(const Terminal& terminal, const char* path)
{
    char shown[ShownNameCapacity(kWorkPathBytes)];
    ShownName(path, std::strlen(path), shown, sizeof shown);
    terminal.Write(shown);
}

enum class Asked { Entered, Cancelled };

// Asks one key until it is entered, as the dialog is reopened until it is; cancelled by Ctrl-C or the end
// of the input.
Asked AskKey(Terminal& terminal, const TerminalTexts& texts, UnsealState& state, KeyDialogKind dialog)
{
    char line[kLineBytes];
    for (;;) {
        const char* prompt = dialog == KeyDialogKind::Theory ? texts.theoryPrompt : texts.keywordPrompt;
        size_t length = 0;
        const Terminal::Read read = terminal.AskHidden(prompt, line, sizeof line, length);
        TypedKey typed = TypedKey::TooLong;
        switch (read) {
        case Terminal::Read::End:
        case Terminal::Read::Interrupted:
            CloseKeyDialog(state, dialog, false);
            return Asked::Cancelled;
        case Terminal::Read::Overlong:
            break;
        case Terminal::Read::Line:
            typed = EnterTypedKey(state, dialog, line, length);
            break;
        }
        switch (typed) {
        case TypedKey::Entered:
            return Asked::Entered;
        case TypedKey::Empty:
            break;
        case TypedKey::TooLong:
            terminal.Write(TooLongText(texts, dialog));
            terminal.Write("\n");
            break;
        case TypedKey::NotTypeable:
            terminal.Write(texts.notTypeable);
            terminal.Write("\n");
            break;
        }
    }
}

struct ProgressLine {
    const Terminal& terminal;
    const TerminalTexts& texts;
    int shown = -1;
};

// Rewrites the progress line when the percent changes; a cancelling signal stops the pass.
bool ShowProgress(int percent, void* context)
{
    auto& progress = *static_cast<ProgressLine*>(context);
    if (percent != progress.shown) {
        progress.shown = percent;
        progress.terminal.Write("\r");
        progress.terminal.Write(progress.texts.progress);
        progress.terminal.Write(PercentText(percent).data());
        progress.terminal.Write("%");
    }
    return !StopRequested();
}

const char* ErrorText(const TerminalTexts& texts, PassOutcome outcome)
{
    switch (outcome) {
    case PassOutcome::OwnFileUnreadable:
        return texts.nameReadError;
    case PassOutcome::ReadFailed:
        return texts.readError;
    case PassOutcome::Damaged:
        return texts.damaged;
    case PassOutcome::OutputExists:
        return texts.outputExists;
    default:
        return texts.writeError;
    }
}

// Whether an error is about the restored file (else about this file).
bool AboutRestoredFile(PassOutcome outcome)
{
    return outcome != PassOutcome::OwnFileUnreadable && outcome != PassOutcome::ReadFailed &&
           outcome != PassOutcome::Damaged;
}

} // namespace

int RunTerminalFrontEnd(Terminal& terminal, const TerminalTexts& texts, const char* ownPath)
{
    WatchStopSignals();
    terminal.Write(texts.title);
    terminal.Write("\n");
    UnsealState state;
    // Keys that a sealed receiver finds wrong are asked again; every other outcome ends the run.
    do {
        for (const KeyDialogKind dialog : {KeyDialogKind::Theory, KeyDialogKind::Keyword}) {
            if (AskKey(terminal, texts, state, dialog) == Asked::Cancelled) {
                terminal.Write(texts.cancelled);
                terminal.Write("\n");
                return kExitCancelled;
            }
        }

        OpenProgressDialog(state);
        ProgressLine progress{terminal, texts};
        ShowProgress(0, &progress);
        state.pass = RunUnsealPass(ownPath, state.theory, state.keyword, ShowProgress, &progress);
        state.percentDone = state.pass.percent;
        ShowProgress(state.percentDone, &progress); // an empty payload calls back never
        EndPassStage(state);
        terminal.Write("\n");
        if (state.pass.outcome == PassOutcome::WrongKeys) {
            terminal.Write(texts.wrongKeys);
            terminal.Write("\n");
        }
    } while (state.pass.outcome == PassOutcome::WrongKeys);

    switch (state.pass.outcome) {
    case PassOutcome::Restored:
        terminal.Write(texts.restored);
        WriteName(terminal, state.pass.restoredPath);
        terminal.Write(texts.restoredEnd);
        terminal.Write("\n");
        return kExitRestored;
    case PassOutcome::Cancelled:
        terminal.Write(texts.cancelled);
        terminal.Write("\n");
        return kExitCancelled;
    default:
        break;
    }
    terminal.Write(ErrorText(texts, state.pass.outcome));
    // The file the error is about: the restored file when one was being written, else this file.
    const bool writing = AboutRestoredFile(state.pass.outcome) && state.pass.restoredPath[0] != '\0';
    const char* file = writing ? state.pass.restoredPath : ownPath;
    if (file != nullptr) {
        terminal.Write("\n  ");
        WriteName(terminal, file);
    }
    terminal.Write("\n");
    return kExitFailed;
}

} // namespace ktf::unseal
