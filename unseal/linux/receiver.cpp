/*
 * Chooses how the Linux receiver asks for its keys, trying each way in turn: the Qt dialogs when a
 * display is reachable, else the terminal, else a terminal window running a new copy of this
 * program. When all fail it writes the reason to standard error and returns kExitNoWayToAsk.
 */
#include "receiver.h"

#include "display.h"
#include "embedded_qt_front_end.h"
#include "help.h"
#include "name_choice.h"
#include "own_path.h"
#include "terminal.h"
#include "terminal_front_end.h"
#include "terminal_window.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace ktf::unseal {

int RunLinuxReceiver(int argc, char** argv, const TerminalTexts& texts)
{
    char ownPath[kWorkPathBytes];
    // A null path still allows the help and the terminal, but OpenTerminalWindow refuses it.
    const char* own = OwnProgramPath(ownPath, sizeof ownPath) ? ownPath : nullptr;

    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        WriteHelp(STDOUT_FILENO, texts, own);
        return 0;
    }

    // The copy started in a terminal window asks there, whatever the display offers.
    const bool inTerminalWindow = std::getenv(kInTerminalWindowVariable) != nullptr;
    unsetenv(kInTerminalWindowVariable);
    const bool display = !inTerminalWindow && HasDisplay();
    int exitCode = 0;
    // Also true in the forked child, which returns the front end's exit code; false means Qt did
    // not start.
    if (display && RunEmbeddedQtFrontEnd(argc, argv, exitCode))
        return exitCode;

    Terminal terminal;
    if (terminal.Open()) {
        exitCode = RunTerminalFrontEnd(terminal, texts, own);
        if (inTerminalWindow) {
            terminal.Write(texts.pressEnter);
            char line[8];
            size_t length = 0;
            // Waits for Enter so the window stays open; what was typed is discarded.
            terminal.ReadVisible(line, sizeof line, length);
        }
        return exitCode;
    }
    if (display && OpenTerminalWindow(own))
        return 0;
    WriteText(STDERR_FILENO, display ? texts.noTerminalWindow : texts.noTerminal);
    WriteText(STDERR_FILENO, "\n");
    return kExitNoWayToAsk;
}

} // namespace ktf::unseal
