// The key buttons of frmCipher: register a key in its form, then read it back from its store.
#include "keyforms/key_records.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QPushButton>

namespace keytwine {

void FrmCipher::ReadTheoryPassword()
{
    bool readable = false;
    const std::optional<QString> password = ReadTheoryRecord(&readable);
    if (!readable) {
        ShowMessage(LoadText(153), LoadText(137), this);
        return;
    }
    if (password)
        AppState().TheoryPassword = *password;
}

void FrmCipher::ReadKeyword()
{
    ApplicationState& state = AppState();
    if (state.TheoryPassword.isEmpty())
        return;
    if (const std::optional<QString> keyword = ReadKeywordFile(state.TheoryPassword))
        state.EncryptionKeyword = *keyword;
}

void FrmCipher::CmdWayClick()
{
    RunKeyForm(KeyFormKind::TheoryPassword);
    ReadTheoryPassword();
    ApplicationState& state = AppState();
    if (state.TheoryPassword.isEmpty())
        return;
    cmdPWDIN_->setEnabled(true);
    NormalMode();
    if (state.EncryptionKeyword.isEmpty())
        return;
    // The keyword file is scrambled under the theory password, so a new password rewrites it.
    QString error;
    if (!WriteKeywordFile(state.EncryptionKeyword, state.TheoryPassword, &error))
        ShowMessage(error, LoadText(137), this);
}

void FrmCipher::CmdPwdinClick()
{
    ApplicationState& state = AppState();
    if (state.TheoryPassword.isEmpty()) {
        ShowMessage(LoadText(315), LoadText(137), this);
        return;
    }
    RunKeyForm(KeyFormKind::Keyword);
    ReadKeyword();
    if (!state.EncryptionKeyword.isEmpty()) {
        cmdGO_->show();
        cmdRead_->show();
        NormalMode();
    }
}

} // namespace keytwine
