// The user's settings, read from and written to the settings record "c" by one typed object that knows
// no window. The application's state holds the values that live there; the window holds two choices of
// its own (keeping the keys, a self-extracting output), which it passes in to be stored and is told to
// show after reading.
#pragma once

#include "settings/settings_record.h"

#include <QString>

#include <optional>

namespace keytwine {

struct ApplicationState;

class Settings {
public:
    explicit Settings(ApplicationState& state) : state_(state) {}

    // Reads the record into the state: the erase and lock flags, the code, the level and the receiver.
    // The level and the receiver start from their defaults; with no record the flags and the code are
    // cleared too. Returns the fields the record set, for the window to show; nothing when there is none.
    std::optional<SettingsRecordFields> Load();

    // Writes the state's values and the window's two choices as the record; false, with why in error,
    // when it could not be written.
    bool Store(bool keepPasswords, bool selfExtracting, QString* error) const;

private:
    ApplicationState& state_;
};

} // namespace keytwine
