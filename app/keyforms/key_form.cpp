/*
 * Builds a modal key form from one of two layouts: a row of one-character boxes, an explanation
 * label and OK/Cancel buttons, all sized in twips. Key presses in the boxes are intercepted and
 * turned into virtual-key codes. BoxKeyDown fills the boxes in order, moving the focus on. Filling
 * the last box or pressing OK calls Register, which writes the theory record or the keyword file
 * and accepts the dialog on success.
 */
#include "keyforms/key_form.h"

#include "keyforms/key_records.h"
#include "keyforms/key_rules.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/artwork.h"
#include "ui/message_box.h"
#include "ui/palette_colour.h"
#include "ui/text_font.h"
#include "ui/twips.h"

#include "key_form_rules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace keytwine {
namespace {

// Sizes and positions are in twips; caption, explanation, ok and cancel are text numbers passed to
// LoadText.
struct FormLayout {
    int boxes;
    int width, height, left, top;
    int okLeft, cancelLeft, labelWidth;
    int caption, explanation, ok, cancel;
};

constexpr FormLayout kTheoryLayout{
    ktf::kTheoryPasswordLength, 4650, 1845, 5805, 3900, 960, 2520, 4092, 110, 111, 112, 113};
constexpr FormLayout kKeywordLayout{ktf::kKeywordLength, 5670, 1785, 5700, 3075, 840, 2400, 3852, 115, 116, 117, 118};

} // namespace

KeyForm::KeyForm(Kind kind, const ApplicationState& state, QWidget* parent)
    : QDialog(parent), kind_(kind), state_(state)
{
    const FormLayout& layout = kind == Kind::Theory ? kTheoryLayout : kKeywordLayout;
    setObjectName(kind == Kind::Theory ? QStringLiteral("frmKey") : QStringLiteral("frmPass"));
    setModal(true);
    const double dpi = LogicalDpiOf(this);
    setFixedSize(TwipsToPixels(layout.width, dpi), TwipsToPixels(layout.height, dpi));
    move(TwipsToPixels(layout.left, dpi), TwipsToPixels(layout.top, dpi));

    const QFont formFont = TextFont(334, 335);
    setFont(formFont);

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    PlaceInTwips(label1_, 120, 0, layout.labelWidth, 612);
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont labelFont = formFont;
    labelFont.setPointSize(LoadText(336).toInt());
    labelFont.setBold(true);
    label1_->setFont(labelFont);
    SetTextColour(label1_, QColor(0, 0, 255));

    for (int i = 0; i < layout.boxes; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        // A centred single character needs no side margins: these cancel the field's own two pixels, so
        // that the widest character fits the narrow box.
        box->setTextMargins(-2, 0, -2, 0);
        // Boxes step 240 twips but are 252 wide, so neighbours overlap by 12; box 3 starts at 120
        // + 720 = 840.
        PlaceInTwips(box, 120 + 240 * i, 720, 252, 372);
        box->installEventFilter(this);
        boxes_.push_back(box);
    }
    cmdNameOk_ = new QPushButton(this);
    cmdNameOk_->setObjectName(QStringLiteral("cmdNameOk"));
    PlaceInTwips(cmdNameOk_, layout.okLeft, 1200, 1572, 492);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    PlaceInTwips(cmdCancel_, layout.cancelLeft, 1200, 1572, 492);
    // Neither button becomes the dialog's default when it takes the focus.
    for (QPushButton* button : {cmdNameOk_, cmdCancel_})
        button->setAutoDefault(false);
    connect(cmdNameOk_, &QPushButton::clicked, this, &KeyForm::Register);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(LoadText(layout.caption));
    label1_->setText(LoadText(layout.explanation));
    cmdNameOk_->setText(LoadText(layout.ok));
    cmdCancel_->setText(LoadText(layout.cancel));

    QPalette background = this->palette();
    background.setBrush(QPalette::Window, PaintFormBackground(size()));
    setPalette(background);
    setAutoFillBackground(true);

    buildBuffer_.clear();
    // -1 sends the next key to box 0, whatever box has the focus.
    firstKeyFlag_ = -1;
}

void KeyForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    boxes_.front()->setFocus();
}

bool KeyForm::event(QEvent* event)
{
    // The form shown again after being covered: the focus goes back to the first box.
    if (event->type() == QEvent::WindowActivate)
        boxes_.front()->setFocus();
    return QDialog::event(event);
}

bool KeyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    for (int i = 0; i < BoxCount(); ++i) {
        if (watched == boxes_[static_cast<size_t>(i)]) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int code = VirtualKeyOf(*key);
            // A code of 0 (no virtual key) is swallowed without any input.
            if (code != 0)
                BoxKeyDown(i, code, ModifiersOf(key->modifiers()));
            // A box never keeps what the key typed by itself.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void KeyForm::BoxKeyDown(int index, int virtualKey, KeyModifiers modifiers)
{
    // Example: the first key ever is 'A', pressed in box 5 with no modifier. Box 5 is blanked to a
    // space, "a" is written into box 0, and the focus moves to box 1. Later keys write into the
    // box they were pressed in.
    int cur = index;
    const QChar ch = KeyDownCharacter(virtualKey, modifiers);
    if (firstKeyFlag_ == -1) {
        cur = 0;
        firstKeyFlag_ = 0;
    }
    Box(index)->setText(QStringLiteral(" "));
    // A rejected character still leaves the pressed box holding a space, and the focus goes back
    // to cur.
    if (!IsAcceptedKeyCharacter(ch)) {
        Box(cur)->setFocus();
        return;
    }
    Box(cur)->setText(QString(ch));
    ++cur;
    // Filling the last box registers at once, without waiting for OK.
    if (cur >= BoxCount())
        Register();
    else
        Box(cur)->setFocus();
}

QString KeyForm::JoinedBoxes() const
{
    QString joined;
    // Untouched boxes add nothing, and blanked boxes add a space.
    for (const QLineEdit* box : boxes_)
        joined += box->text();
    return joined;
}

void KeyForm::Register()
{
    // Only box 0 is checked, so OK before any key gives message 136; boxes after it may still be
    // empty.
    if (Box(0)->text().isEmpty()) {
        ShowMessage(LoadText(136), LoadText(137), this);
        return;
    }
    buildBuffer_ = JoinedBoxes();
    QString error;
    const bool stored = kind_ == Kind::Theory ? WriteTheoryRecord(buildBuffer_, &error)
                                              : WriteKeywordFile(buildBuffer_, state_.TheoryPassword, &error);
    // The joined key is replaced by spaces whether or not the write succeeded.
    buildBuffer_ = QString(8, QLatin1Char(' '));
    if (!stored) {
        ShowMessage(error, LoadText(137), this);
        return;
    }
    accept();
}

} // namespace keytwine
