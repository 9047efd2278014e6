// The credits corner of the main window (Label6, Label5, Label13, Image1, the Image2 icons), the title
// drag, the click sequence with its hidden view, and the hidden messages typed into txtSelectFile.
#pragma once

#include <QObject>

#include <functional>

class QLabel;

namespace keytwine {

class FrmCipher;
class TitleDrag;

class Credits : public QObject {
    Q_OBJECT
public:
    explicit Credits(FrmCipher& window);

    // Captions and tool tips from the text table (start-up).
    void SetCaptions();
    // What a click on either Image2 icon does (the taskbar proxy's show/hide routine).
    void SetHideAction(std::function<void()> hide) { hide_ = std::move(hide); }

    QLabel* Label5() const { return label5_; }
    QLabel* Label6() const { return label6_; }
    QLabel* Label13() const { return label13_; }
    QLabel* Image1() const { return image1_; }
    QLabel* Image2(int index) const { return image2_[index]; }
    TitleDrag& Drag() const { return *drag_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void OnCreditClick(QObject* label);
    void EnterHiddenView();
    void OnSelectFileChanged(const QString& text);

    FrmCipher& window_;
    QLabel* label5_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label13_ = nullptr;
    QLabel* image1_ = nullptr;
    QLabel* image2_[2] = {};
    TitleDrag* drag_ = nullptr;
    std::function<void()> hide_;
};

} // namespace keytwine
