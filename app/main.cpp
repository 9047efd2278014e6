// Keytwine: encrypts one file at a time with two keys.
#include "engine/engine_library.h"
#include "keyforms/key_records.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QLabel>

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    using namespace keytwine;

    FrmCipher window;
    window.DispRst();
    ApplicationState& state = AppState();
    state.TaglineText = LoadText(155);
    window.lblName()->setText(state.TaglineText);
    if (const std::optional<QString> password = ReadTheoryRecord(nullptr))
        state.TheoryPassword = *password;
    window.SettingLoad();
    window.PassModeDisp();
    window.ReadKeyword();
    window.NormalMode();
    window.Drive1()->SetDrive(QDir::currentPath());
    window.Dir1()->SetPath(QDir::currentPath());
    window.RestoreFolderMemory();
    state.SettingsPending = 0;
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();

    if (const EngineExports* engine = EngineOrReport())
        engine->ktfinit();
    const int result = application.exec();
    window.StoreFolderMemory();
    return result;
}
