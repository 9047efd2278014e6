// Stored keys, settings and folder memory written the way the application writes them, for tests that
// start the application over prepared stores.
#pragma once

#include <QString>

namespace keytwine::test {

struct StoredSettings {
    QString authCode;
    bool keepPasswords = true;
    qint16 lockFlag = 0;
};

void StoreKeys(const QString& theoryPassword, const QString& keyword);
void StoreSettings(const StoredSettings& settings);
// The settings record "c" as stored, or empty when there is none.
QString StoredSettingsRecord();
void StoreFolderMemory(const QString& folder);

// Types keys into the start-up authentication dialog as soon as it is up, then presses Enter.
void TypeIntoAuthenticationDialogSoon(const QString& keys);

} // namespace keytwine::test
