// The title line lblName, the log box and the hidden view of frmCipher.
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "ui/palette_colour.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

namespace keytwine {

// Only the text is set; the label's colour is left as the last call set it.
void FrmCipher::ShowTagline()
{
    lblName_->setText(state_.TaglineText);
}

void FrmCipher::ShowTaglineAlert(const QString& text)
{
    lblName_->setText(text);
    SetTextColour(lblName_, Qt::red);
}

void FrmCipher::SetLogText(const QString& text)
{
    rtxStruct_->setPlainText(text);
}

// Hides the log, switches to craft mode and shows message in lblPlus.
void FrmCipher::EnterHiddenView(const QString& message)
{
    rtxStruct_->hide();
    CraftMode();
    lblPlus_->setText(message);
    lblPlus_->show();
    // Levels whose kAppLevels entry is not marked for the hidden view lose both button and label;
    // the others keep their current visibility.
    for (int n = 0; n < kLevelCount; ++n) {
        if (!kAppLevels[n].inHiddenView) {
            option1_[n]->hide();
            label10_[n]->hide();
        }
    }
    for (QWidget* control : std::initializer_list<QWidget*>{label9_, label11_, ckKeep_})
        control->hide();
}

} // namespace keytwine
