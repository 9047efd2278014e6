// The user authentication check at start-up and the reminder at shutdown.
#pragma once

class QWidget;

namespace keytwine {

class AuthEntry;
struct ApplicationState;

// Step one of the check: a stored code that is not exactly four characters long is dropped.
void DropMalformedAuthCode(ApplicationState& state);

enum class AuthOutcome { NoCode, Matched, Mismatched };

// With a code stored, asks for it in frmAuthentication and compares it with what was typed. On a match
// the boxes show the code and chkUser is checked; on a mismatch nothing is changed.
AuthOutcome CheckAuthCode(ApplicationState& state, AuthEntry& entry);

// Runs CheckAuthCode; a mismatch shows text 343 and ends the process at once, storing nothing.
void EnforceAuthCode(ApplicationState& state, AuthEntry& entry);

// The reminder shown at shutdown while a code is set.
void RemindAuthCode(const ApplicationState& state, QWidget* parent);

} // namespace keytwine
