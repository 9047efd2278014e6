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
        state_.TheoryPassword = *password;
}

void FrmCipher::ReadKeyword()
{
    if (state_.TheoryPassword.isEmpty())
        return;
    if (const std::optional<QString> keyword = ReadKeywordFile(state_.TheoryPassword))
        state_.EncryptionKeyword = *keyword;
}

void FrmCipher::CmdWayClick()
{
    RunKeyForm(KeyFormKind::TheoryPassword);
    ReadTheoryPassword();
    if (state_.TheoryPassword.isEmpty())
        return;
    cmdPWDIN_->setEnabled(true);
    NormalMode();
    if (state_.EncryptionKeyword.isEmpty())
        return;
    // The keyword file is scrambled under the theory password, so a new password rewrites it.
    QString error;
    if (!WriteKeywordFile(state_.EncryptionKeyword, state_.TheoryPassword, &error))
        ShowMessage(error, LoadText(137), this);
}

void FrmCipher::CmdPwdinClick()
{
    if (state_.TheoryPassword.isEmpty()) {
        ShowMessage(LoadText(315), LoadText(137), this);
        return;
    }
    RunKeyForm(KeyFormKind::Keyword);
    ReadKeyword();
    if (!state_.EncryptionKeyword.isEmpty()) {
        cmdGO_->show();
        cmdRead_->show();
        NormalMode();
    }
}

} // namespace keytwine
