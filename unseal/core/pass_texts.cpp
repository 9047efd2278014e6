// The message a dialog front end shows for a pass's outcome, for the decryptor and the sealed receiver alike.
#include "texts.h"
#include "unseal_pass.h"

namespace ktf::unseal {

const char* PassErrorText(PassOutcome outcome)
{
    switch (outcome) {
    case PassOutcome::Restored:
    case PassOutcome::Cancelled:
        return nullptr;
    case PassOutcome::OwnFileUnreadable:
        return kNameReadError;
    case PassOutcome::ReadFailed:
        return kReadError;
    case PassOutcome::NoUsableName:
    case PassOutcome::WriteFailed:
        return kWriteError;
    case PassOutcome::WrongKeys:
        return kWrongKeysError;
    case PassOutcome::Damaged:
        return kDamagedError;
    case PassOutcome::OutputExists:
        return kOutputExistsError;
    }
    return kReadError;
}

} // namespace ktf::unseal
