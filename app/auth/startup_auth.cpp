#include "auth/startup_auth.h"

#include "auth/auth_entry.h"
#include "auth/authentication_dialog.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <cstdio>
#include <cstdlib>

namespace keytwine {

void DropMalformedAuthCode()
{
    if (AppState().AuthCode.size() != 4)
        AppState().AuthCode.clear();
}

AuthOutcome CheckAuthCode(AuthEntry& entry)
{
    ApplicationState& state = AppState();
    if (state.AuthCode.isEmpty())
        return AuthOutcome::NoCode;
    state.TypedKeys.clear();
    AuthenticationDialog dialog;
    dialog.exec();
    if (state.AuthCode != state.TypedKeys)
        return AuthOutcome::Mismatched;
    entry.ShowVerifiedCode(state.AuthCode);
    return AuthOutcome::Matched;
}

void EnforceAuthCode(AuthEntry& entry)
{
    if (CheckAuthCode(entry) != AuthOutcome::Mismatched)
        return;
    ShowMessage(LoadText(343), QStringLiteral("Keytwine"));
    // No shutdown sequence and nothing stored: the program ends here, before its window is shown.
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void RemindAuthCode(QWidget* parent)
{
    ShowMessage(LoadText(344) + AppState().AuthCode + LoadText(345), QStringLiteral("Keytwine ") + LoadText(340),
                parent);
}

} // namespace keytwine
