#include "settings/settings.h"

#include "keyforms/key_records.h"
#include "levels/level_table.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "state/app_state.h"

namespace keytwine {

std::optional<SettingsRecordFields> Settings::Load()
{
    state_.LevelExt = LevelExtensionAt(kDefaultLevel);
    // Records without the receiver's field were written for Windows receivers, the only ones there were.
    state_.Receiver = ReceiverSystem::Windows;
    QString stored;
    if (!ReadUserValue(SettingsValuePath(), stored)) {
        state_.EraseFlag = 0;
        state_.LockFlag = 0;
        state_.AuthCode.clear();
        return std::nullopt;
    }
    // Settings written before the sealed level existed keep the level they name, or the default they had.
    state_.LevelExt = LevelExtensionAt(kRecordDefaultLevel);
    const SettingsRecordFields fields = ReadSettingsRecord(AppRXfar1(stored));
    if (fields.EraseFlag)
        state_.EraseFlag = *fields.EraseFlag;
    if (fields.LockFlag)
        state_.LockFlag = *fields.LockFlag;
    if (fields.AuthCode)
        state_.AuthCode = *fields.AuthCode;
    if (fields.LevelExt)
        state_.LevelExt = *fields.LevelExt;
    if (fields.receiver)
        state_.Receiver = *fields.receiver;
    return fields;
}

bool Settings::Store(bool keepPasswords, bool selfExtracting, QString* error) const
{
    SettingsValues values;
    values.EraseFlag = state_.EraseFlag;
    values.AuthCode = state_.AuthCode;
    values.LevelExt = state_.LevelExt;
    values.keepPasswords = keepPasswords;
    values.LockFlag = state_.LockFlag;
    values.selfExtracting = selfExtracting;
    values.receiver = state_.Receiver;
    return WriteUserValue(SettingsValuePath(), AppXfar1(BuildSettingsRecord(values)), error);
}

} // namespace keytwine
