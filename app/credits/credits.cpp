#include "credits/credits.h"

#include "commands/job_log.h"
#include "credits/click_sequence.h"
#include "credits/credit_pictures.h"
#include "credits/hidden_texts.h"
#include "credits/title_drag.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace keytwine {

namespace {

const QString kTriggerWord = QStringLiteral("Pomelo");

QFont CreditFont(double points)
{
    QFont font(QStringLiteral("Garamond"));
    font.setPointSizeF(points);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

void SetForeground(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

Credits::Credits(FrmCipher& window) : QObject(&window), window_(window)
{
    CreateControls();
    drag_ = new TitleDrag(window_.Label8(), &window_);
    window_.Label8()->setFont(CreditFont(21.75));
    for (QLabel* label : {label13_, label5_, label6_, window_.lblName()})
        label->installEventFilter(this);
    for (QLabel* icon : image2_)
        icon->installEventFilter(this);
    connect(window_.txtSelectFile(), &QLineEdit::textChanged, this, &Credits::OnSelectFileChanged);
}

void Credits::CreateControls()
{
    const QColor text(255, 255, 255);
    label6_ = new QLabel(&window_);
    label6_->setObjectName(QStringLiteral("Label6"));
    PlaceInTwips(label6_, 8760, 5640, 1695, 255);
    label5_ = new QLabel(&window_);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->setFont(CreditFont(14.25));
    PlaceInTwips(label5_, 8760, 5880, 1695, 375);
    label13_ = new QLabel(&window_);
    label13_->setObjectName(QStringLiteral("Label13"));
    label13_->setAlignment(Qt::AlignCenter);
    PlaceInTwips(label13_, 8760, 6240, 1455, 255);
    for (QLabel* label : {label6_, label5_, label13_})
        SetForeground(label, text);

    image1_ = new QLabel(&window_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setScaledContents(true);
    image1_->setPixmap(PaintCreditEmblem(64));
    PlaceInTwips(image1_, 10200, 6600, 960, 960);
    for (int i = 0; i < 2; ++i) {
        image2_[i] = new QLabel(&window_);
        image2_[i]->setObjectName(QStringLiteral("Image2_%1").arg(i));
        image2_[i]->setScaledContents(true);
        image2_[i]->setPixmap(PaintHideIcon(32));
        image2_[i]->setCursor(Qt::PointingHandCursor);
    }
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
    QFont small(LoadText(334));
    small.setPointSize(LoadText(336).toInt());
    label6_->setFont(small);
    label13_->setFont(small);
}

bool Credits::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == image2_[0] || watched == image2_[1]) {
            if (hide_)
                hide_();
        } else {
            OnCreditClick(watched);
        }
    }
    return false;
}

void Credits::OnCreditClick(QObject* label)
{
    const CreditLabel which = label == label13_  ? CreditLabel::Label13
                              : label == label5_ ? CreditLabel::Label5
                              : label == label6_ ? CreditLabel::Label6
                                                 : CreditLabel::lblName;
    ApplicationState& state = AppState();
    if (CountCreditClick(which, state.EggClicks, state.EggStage))
        EnterHiddenView();
}

void Credits::EnterHiddenView()
{
    window_.rtxStruct()->hide();
    window_.CraftMode();
    window_.lblPlus()->setText(HiddenViewMessage());
    window_.lblPlus()->show();
    window_.Option1(0)->hide();
    window_.Option1(1)->hide();
    for (const char* name : {"Label10_0", "Label10_1", "Label9", "Label11"}) {
        if (auto* widget = window_.findChild<QWidget*>(QString::fromLatin1(name)))
            widget->hide();
    }
    window_.ckKeep()->hide();
}

void Credits::OnSelectFileChanged(const QString& text)
{
    ApplicationState& state = AppState();
    QLabel* tagline = window_.lblName();
    if (text == LoadText(149)) {
        tagline->setText(LoadText(156));
        AppendLogLine(window_.rtxStruct(), LoadText(157));
        SetForeground(tagline, Qt::red);
        state.EggStage = 1;
        return;
    }
    if (text != kTriggerWord) {
        tagline->setText(state.TaglineText);
        return;
    }
    if (state.EggClicks == kHiddenViewClicks)
        return;
    if (state.EggStage == 4) {
        tagline->setText(LoadText(156));
        SetForeground(tagline, Qt::red);
        window_.rtxStruct()->setPlainText(LoadText(158) + QLatin1Char('\n') + LoadText(159) + QLatin1Char('\n') +
                                          HiddenCreditLine());
    }
    state.EggStage = kMaxEggStage;
}

} // namespace keytwine
