// The credits corner of the main window (Label6, Label5, Label13, Image1, the Image2 icons), the click
// sequence with its hidden view, and the hidden messages typed into the file-name box.
#pragma once

#include "credits/click_sequence.h"

#include <QObject>

#include <functional>

class QLabel;

namespace keytwine {

class FrmCipher;
struct ApplicationState;

class Credits : public QObject {
    Q_OBJECT
public:
    // Adds the credit labels and pictures to window; window and state must outlive the credits.
    Credits(FrmCipher& window, ApplicationState& state);

    // Captions and tool tips from the text table (start-up).
    void SetCaptions();
    // The fonts of the credit labels from the text table (start-up, with the window's).
    void FontSetting();
    // What a click on either Image2 icon does (the taskbar proxy's show/hide routine).
    void SetHideAction(std::function<void()> hide) { hide_ = std::move(hide); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void OnCreditClick(CreditLabel label);
    void OnSelectFileChanged(const QString& text);

    FrmCipher& window_;
    ApplicationState& state_;
    QLabel* label5_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* image2_[2] = {};
    std::function<void()> hide_;
};

} // namespace keytwine
