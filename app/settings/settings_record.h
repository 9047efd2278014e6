// The settings record: the six fields "ERASE:e/AUTH:code/LEVL:.KT3/KEEP:o/LOCK:0EXTR:x/" followed by the
// receiver's system "RECV:w/" (Windows) or "RECV:l/" (Linux), stored scrambled by Xfar1 as the value "c".
// Records written before the receiver's field existed have none, which reads as Windows; readers that do
// not know the field pass over it as over any unknown text.
#pragma once

#include "state/app_state.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace keytwine {

struct SettingsValues {
    qint16 EraseFlag = 0;
    QString AuthCode;
    QString LevelExt;
    bool keepPasswords = true;
    qint16 LockFlag = 0;
    bool selfExtracting = false;
    ReceiverSystem receiver = ReceiverSystem::Windows;
};

// The plain record of values.
QString BuildSettingsRecord(const SettingsValues& values);

// What a plain record sets; a field that is absent, or whose value is unusable, sets nothing.
struct SettingsRecordFields {
    std::optional<qint16> EraseFlag;
    std::optional<qint16> LockFlag;
    std::optional<QString> AuthCode;
    // The level extension matched and its index in the level table.
    std::optional<QString> LevelExt;
    std::optional<int> levelOption;
    // A "LEVL:" tag was seen, matched or not.
    bool levelSeen = false;
    std::optional<bool> keepPasswords;
    std::optional<bool> selfExtracting;
    std::optional<ReceiverSystem> receiver;
};

// Reads a plain record. "ERASE:" must come first; the other tags are found anywhere after it. A flag
// value outside 0..1 reads as 0; a value that is not a number leaves its setting alone.
SettingsRecordFields ReadSettingsRecord(const QString& plain);

} // namespace keytwine
