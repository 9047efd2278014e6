/*
 * Builds the credits corner on the main window and turns clicks and typed text into the hidden
 * messages. Releases on the three labels and two icons reach eventFilter, while tagline clicks and
 * file-name edits arrive as window signals. Click counts and the stage live in the shared
 * ApplicationState, which CountCreditClick updates. The stage also decides what the trigger word
 * does in the file-name box.
 */
#include "credits/credits.h"

#include "credits/credit_pictures.h"
#include "credits/hidden_texts.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/control_fonts.h"
#include "ui/palette_colour.h"
#include "ui/text_font.h"
#include "ui/twips.h"

#include <QEvent>
#include <QLabel>

namespace keytwine {

namespace {

// Compared with the whole file-name text, case-sensitively.
const QString kTriggerWord = QStringLiteral("Pomelo");

} // namespace

// With the window as parent, Qt deletes the credits together with the window.
Credits::Credits(FrmCipher& window, ApplicationState& state) : QObject(&window), window_(window), state_(state)
{
    CreateControls();
    for (QLabel* label : {label13_, label5_, label6_})
        label->installEventFilter(this);
    for (QLabel* icon : image2_)
        icon->installEventFilter(this);
    // lblName belongs to the window, so its clicks arrive through this signal rather than through
    // an event filter.
    connect(&window_, &FrmCipher::TaglineClicked, this, [this] { OnCreditClick(CreditLabel::lblName); });
    connect(&window_, &FrmCipher::OutputNameEdited, this, &Credits::OnSelectFileChanged);
}

void Credits::FontSetting()
{
    ApplyControlFonts({{label6_, FontSize::Small}, {label13_, FontSize::Small}});
}

void Credits::CreateControls()
{
    const QColor text(255, 255, 255);
    // Every control created here is a child of the window, which owns and deletes it.
    label6_ = new QLabel(&window_);
    label6_->setObjectName(QStringLiteral("Label6"));
    PlaceInTwips(label6_, 8760, 5640, 1695, 255);
    label5_ = new QLabel(&window_);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->setFont(TitleFont(14.25));
    PlaceInTwips(label5_, 8760, 5880, 1695, 375);
    label13_ = new QLabel(&window_);
    label13_->setObjectName(QStringLiteral("Label13"));
    PlaceInTwips(label13_, 8760, 6240, 1455, 255);
    // Labels draw their text from the top of their rectangle.
    label6_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label5_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label13_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel* label : {label6_, label5_, label13_})
        SetTextColour(label, text);

    image1_ = new QLabel(&window_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setScaledContents(true);
    // The emblem is painted at 64 pixels and stretched to the label's 960-twip square by
    // setScaledContents.
    image1_->setPixmap(PaintCreditEmblem(64));
    PlaceInTwips(image1_, 10200, 6600, 960, 960);
    for (int i = 0; i < 2; ++i) {
        image2_[i] = new QLabel(&window_);
        image2_[i]->setObjectName(QStringLiteral("Image2_%1").arg(i));
        image2_[i]->setScaledContents(true);
        image2_[i]->setPixmap(PaintHideIcon(32));
        image2_[i]->setCursor(Qt::PointingHandCursor);
    }
    // One icon sits in each top corner.
    PlaceInTwips(image2_[0], 240, 240, 480, 480);
    PlaceInTwips(image2_[1], 10710, 240, 480, 480);
}

void Credits::SetCaptions()
{
    label6_->setText(LoadText(148));
    label5_->setText(LoadText(149));
    label5_->setToolTip(LoadText(367));
    label13_->setText(LoadText(152));
    image1_->setToolTip(LoadText(368));
    label6_->setFont(TextFont(334, 336));
    label13_->setFont(TextFont(334, 336));
}

bool Credits::eventFilter(QObject* watched, QEvent* event)
{
    // Only a button release counts as a click. Returning false lets the watched label still
    // receive every event.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == image2_[0] || watched == image2_[1]) {
            if (hide_)
                hide_();
        } else {
            // Only the five filtered objects reach this filter, so anything that is not Label13,
            // Label5 or an icon is Label6.
            OnCreditClick(watched == label13_  ? CreditLabel::Label13
                          : watched == label5_ ? CreditLabel::Label5
                                               : CreditLabel::Label6);
        }
    }
    return false;
}

void Credits::OnCreditClick(CreditLabel label)
{
    // For example, one Label13 click, two on Label5 and three on Label6 bring EggClicks to 6; six
    // tagline clicks then reach 12 and open the view. A click out of order resets the count to 0.
    if (CountCreditClick(label, state_.EggClicks, state_.EggStage))
        window_.EnterHiddenView(HiddenViewMessage());
}

void Credits::OnSelectFileChanged(const QString& text)
{
    // Text 149 is Label5's caption; typing it resets the stage to 1.
    if (text == LoadText(149)) {
        window_.ShowTaglineAlert(LoadText(156));
        window_.AppendLogLine(LoadText(157));
        state_.EggStage = 1;
        return;
    }
    if (text != kTriggerWord) {
        // Any other text brings back the ordinary tagline.
        window_.ShowTagline();
        return;
    }
    // Once the click sequence has completed, the trigger word does nothing.
    if (state_.EggClicks == kHiddenViewClicks)
        return;
    // Each tagline click raises the stage by one up to 7, so the message needs the stage at
    // exactly 4. It replaces the whole log text rather than appending to it.
    if (state_.EggStage == 4) {
        window_.ShowTaglineAlert(LoadText(156));
        window_.SetLogText(LoadText(158) + QLatin1Char('\n') + LoadText(159) + QLatin1Char('\n') + HiddenCreditLine());
    }
    // Setting the stage to the maximum keeps the message from showing again until text 149 resets
    // the stage.
    state_.EggStage = kMaxEggStage;
}

} // namespace keytwine
