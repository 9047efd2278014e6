// The texts of the decryptor's terminal front end and of its --help, in English and Japanese (UTF-8). The
// Japanese ones repeat the dialogs' texts where the dialogs have them.
#pragma once

#include "stages.h"

namespace ktf::unseal {

enum class Language { English, Japanese };

// The receiver's language from the locale variables, which take precedence in this order (unset or empty
// ones are skipped): Japanese for a locale starting with "ja", English for every other.
Language ReceiverLanguage(const char* lcAll, const char* lcMessages, const char* lang);

struct TerminalTexts {
    const char* title;            // first line shown
    const char* theoryPrompt;     // asked before the theory password
    const char* keywordPrompt;    // asked before the keyword
    const char* theoryTooLong;    // the theory password has more than 16 characters
    const char* keywordTooLong;   // the keyword has more than 22 characters
    const char* notTypeable;      // the line holds a control character
    const char* progress;         // before the percent done
    const char* restored;         // before the restored path
    const char* restoredEnd;      // after the restored path (may be empty)
    const char* cancelled;        // Ctrl-C or the end of the input
    const char* nameReadError;    // the own file could not be opened
    const char* readError;        // the own file could not be read
    const char* writeError;       // the restored file could not be written
    const char* wrongKeys;        // a sealed receiver's keys did not open it: they are asked again
    const char* damaged;          // a sealed receiver's content is damaged: nothing was kept
    const char* outputExists;     // a file of the restored name is there and was kept
    const char* pressEnter;       // in a terminal window opened for the file
    const char* noTerminal;       // neither dialogs nor a terminal: how to run the file
    const char* noTerminalWindow; // a terminal window could not be opened
    // --help
    const char* helpIntro; // before the file's name
    const char* helpIntroEnd;
    const char* helpLevel;
    const char* helpRestores;
    const char* helpSize;
    const char* helpBytes;
    const char* helpNotReadable; // the file holds no readable name block
    const char* levelLow;
    const char* levelMiddle;
    const char* levelHigh;
    const char* levelSealed;
    const char* levelUnknown;
    const char* helpRun;   // before the command that runs the file
    const char* helpUsage; // how the keys are asked and what is written; before the command for the terminal
    const char* helpEnd;   // cancelling and the exit status
};

const TerminalTexts& TextsFor(Language language);

// The too-long message of a key dialog.
inline const char* TooLongText(const TerminalTexts& texts, KeyDialogKind dialog)
{
    return dialog == KeyDialogKind::Theory ? texts.theoryTooLong : texts.keywordTooLong;
}

} // namespace ktf::unseal
