/*
 * Writes keys, settings and folder memory through the application's own store functions, so app
 * tests can start the program over prepared data. It also answers the start-up password dialog by
 * polling for it. Every writer first makes sure the data folder exists.
 */
#include "stores_fixture.h"

#include "keyforms/key_records.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "settings/folder_memory.h"
#include "settings/settings_record.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace keytwine::test {

// The keyword file is written after the theory record and is given the same theory password.
void StoreKeys(const QString& theoryPassword, const QString& keyword)
{
    EnsureDataFolder(nullptr);
    WriteTheoryRecord(theoryPassword, nullptr);
    WriteKeywordFile(keyword, theoryPassword, nullptr);
}

// Only the fields in StoredSettings come from the caller; the level extension is always ".KT3".
// The built record goes through AppXfar1 before it is stored.
void StoreSettings(const StoredSettings& settings)
{
    SettingsValues values;
    values.AuthCode = settings.authCode;
    values.LevelExt = QStringLiteral(".KT3");
    values.keepPasswords = settings.keepPasswords;
    values.LockFlag = settings.lockFlag;
    EnsureDataFolder(nullptr);
    WriteUserValue(SettingsValuePath(), AppXfar1(BuildSettingsRecord(values)), nullptr);
}

QString StoredSettingsRecord()
{
    QString stored;
    // A missing value gives an empty string; a stored one is read back through AppRXfar1.
    return ReadUserValue(SettingsValuePath(), stored) ? AppRXfar1(stored) : QString();
}

void StoreFolderMemory(const QString& folder)
{
    EnsureDataFolder(nullptr);
    // Both folder arguments get the same folder.
    WriteFolderMemory(FolderMemoryPath(), folder, folder, nullptr);
}

void TypeIntoAuthenticationDialogSoon(const QString& keys)
{
    // Start-up lets events run before the dialog is up, so wait for the dialog itself.
    auto* poll = new QTimer(qApp);
    // Polls every 5 ms until the active modal widget has a line edit named txtPASSWORD, then stops
    // and deletes the timer so the keys are typed only once. The timer is parented to qApp, so it
    // outlives this call.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, keys] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* box = dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("txtPASSWORD")) : nullptr;
        if (box == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        for (QChar c : keys)
            QTest::keyClick(box, c.toLatin1());
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start(5);
}

} // namespace keytwine::test
