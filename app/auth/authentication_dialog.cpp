#include "auth/authentication_dialog.h"

#include "auth/auth_keys.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/artwork.h"
#include "ui/text_font.h"
#include "ui/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace keytwine {

AuthenticationDialog::AuthenticationDialog(ApplicationState& state, QWidget* parent)
    : QDialog(parent), state_(state), title_(new QLabel(this)), info_(new QLabel(this)), password_(new QLineEdit(this)),
      input_(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmAuthentication"));
    setModal(true);
    state_.TypedKeys.clear();

    setFont(TextFont(334, 335));
    setWindowTitle(LoadText(340));
    const double dpi = LogicalDpiOf(this);
    setFixedSize(TwipsToPixels(5400, dpi), TwipsToPixels(3000, dpi));
    // The same background picture as the key forms.
    QPalette background = palette();
    background.setBrush(QPalette::Window, PaintFormBackground(size()));
    setPalette(background);
    setAutoFillBackground(true);

    title_->setObjectName(QStringLiteral("Label1"));
    // Labels draw their text from the top of their rectangle.
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title_->setFont(TextFont(337, 338));
    title_->setText(LoadText(340));
    PlaceInTwips(title_, 120, 120, 5160, 420);

    info_->setObjectName(QStringLiteral("lblPASSinfo"));
    info_->setFont(TextFont(337, 335));
    info_->setWordWrap(true);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info_->setText(QStringLiteral("Keytwine") + LoadText(341));
    PlaceInTwips(info_, 120, 600, 5160, 900);

    password_->setObjectName(QStringLiteral("txtPASSWORD"));
    password_->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever the style would draw.
    password_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    QFont big(QStringLiteral("MS Sans Serif"), 24);
    big.setBold(true);
    password_->setFont(big);
    PlaceInTwips(password_, 960, 1620, 3480, 600);
    password_->installEventFilter(this);

    input_->setObjectName(QStringLiteral("cmdPASSWORD"));
    input_->setText(QStringLiteral("INPUT"));
    PlaceInTwips(input_, 1920, 2340, 1560, 420);
    input_->setAutoDefault(false);
    // Closing by the window frame does the same as the button: the caller compares what was collected.
    connect(input_, &QPushButton::clicked, this, &QDialog::accept);

    password_->setFocus();
}

bool AuthenticationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == password_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (ApplyAuthKey(state_.TypedKeys, key->key(), key->modifiers()) == AuthKeyEffect::Close) {
            accept();
            return true;
        }
    }
    // The box itself still receives the key, so it shows one "*" per character typed.
    return QDialog::eventFilter(watched, event);
}

} // namespace keytwine
