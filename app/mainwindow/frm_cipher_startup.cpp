// What start-up shows on frmCipher before and after the stored keys and settings are read.
#include "mainwindow/frm_cipher.h"
#include "texts/texts.h"
#include "ui/text_font.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace keytwine {

void FrmCipher::SetStartupCaptions()
{
    SetCaptions();
    // The face of text 334; each keeps its size.
    for (QWidget* control : std::initializer_list<QWidget*>{chkUser_, ckExt_, label11_, label9_})
        SetTextFont(control, 334);
    lblAuthExp_->setText(QString());
    barChg_->hide();
    barOrg_->show();
    lblFileKind_->show();
    cmdMan_->show();
    ShowTagline();
    // Encrypt and Decode appear once both keys are known; the keyword needs a theory password first.
    cmdGO_->hide();
    cmdRead_->hide();
    cmdPWDIN_->setEnabled(false);
}

void FrmCipher::ShowThemeCaption()
{
    SetTextFont(lblTheme_, 334, 335);
    lblTheme_->setText(LoadText(346));
    QFont windowFont = font();
    windowFont.setPointSize(LoadText(335).toInt());
    setFont(windowFont);
}

} // namespace keytwine
