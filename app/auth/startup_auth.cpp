/*
 * Checks at start-up that the user can type the stored authentication code, and reminds the user
 * of it at shutdown. All of it works through AuthCode and TypedKeys in the shared application
 * state. EnforceAuthCode wraps CheckAuthCode and turns a mismatch into an immediate exit.
 */
#include "auth/startup_auth.h"

#include "auth/auth_entry.h"
#include "auth/authentication_dialog.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <cstdio>
#include <cstdlib>

namespace keytwine {

void DropMalformedAuthCode(ApplicationState& state)
{
    if (state.AuthCode.size() != 4)
        state.AuthCode.clear();
}

AuthOutcome CheckAuthCode(ApplicationState& state, AuthEntry& entry)
{
    if (state.AuthCode.isEmpty())
        return AuthOutcome::NoCode;
    state.TypedKeys.clear();
    AuthenticationDialog dialog(state);
    // The dialog's result is not used, so closing it by any route leads to the same comparison.
    dialog.exec();
    if (state.AuthCode != state.TypedKeys)
        return AuthOutcome::Mismatched;
    entry.ShowVerifiedCode(state.AuthCode);
    return AuthOutcome::Matched;
}

void EnforceAuthCode(ApplicationState& state, AuthEntry& entry)
{
    if (CheckAuthCode(state, entry) != AuthOutcome::Mismatched)
        return;
    ShowMessage(LoadText(343), QStringLiteral("Keytwine"));
    // No shutdown sequence and nothing stored: the program ends here, before its window is shown.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void RemindAuthCode(const ApplicationState& state, QWidget* parent)
{
    ShowMessage(LoadText(344) + state.AuthCode + LoadText(345), QStringLiteral("Keytwine ") + LoadText(340), parent);
}

} // namespace keytwine
