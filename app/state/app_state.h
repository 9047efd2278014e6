// Application-wide values shared by the main window, the key forms, the settings and the commands. The
// running application owns one instance and passes it by reference to the objects that use it.
#pragma once

#include "levels/level_table.h"

#include <QString>
#include <QtGlobal>

namespace keytwine {

// The states of the user authentication entry (AuthState): its handlers do nothing while suspended, show
// the stored code while showing, and take typed characters while entering. Plain values, because the
// state is stored and compared as a number.
enum AuthPhase : qint16 { kAuthSuspended = -2, kAuthShowing = -1, kAuthEntering = 0 };

// Who runs the self-extracting files: the stub copied in front of them is a Windows or a Linux program.
enum class ReceiverSystem { Windows, Linux };

struct ApplicationState {
    // Full path of the selected file; empty after the window reset.
    QString SelectedPath;
    // The two keys in memory; empty when none is registered.
    QString TheoryPassword;
    QString EncryptionKeyword;

    // Settings (stored in the settings record "c").
    QString LevelExt = LevelExtensionAt(kDefaultLevel);
    qint16 EraseFlag = 0;
    qint16 LockFlag = 0;
    QString AuthCode;
    qint16 SettingsPending = 0;
    ReceiverSystem Receiver = ReceiverSystem::Windows;

    // Authentication: one of AuthPhase.
    qint16 AuthState = kAuthSuspended;
    QString TypedKeys;

    // Start-up and shutdown.
    QString TaglineText;
    QString ManualPage;
    qint16 ShutdownDone = 0;

    // Hidden messages.
    int EggClicks = 0;
    int EggStage = 0;
};

} // namespace keytwine
