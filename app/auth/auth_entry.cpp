#include "auth/auth_entry.h"

#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/text_font.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace keytwine {

namespace {

bool IsCodeCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

AuthEntry::AuthEntry(ApplicationState& state, QCheckBox* chkUser, const std::array<QLineEdit*, 4>& txtAuth,
                     QLabel* lblAuthExp, QObject* parent)
    : QObject(parent), state_(state), chkUser_(chkUser), boxes_(txtAuth), explanation_(lblAuthExp)
{
    // toggled, not clicked: a change made by the program raises the handler too, which AuthState guards.
    connect(chkUser_, &QCheckBox::toggled, this, &AuthEntry::OnUserToggled);
    for (int i = 0; i < 4; ++i)
        connect(boxes_[i], &QLineEdit::textChanged, this, [this, i] { OnBoxChanged(i); });
}

void AuthEntry::OnUserToggled(bool checked)
{
    if (state_.AuthState == kAuthSuspended)
        return;
    // The face of text 334 at the size each control has.
    if (checked) {
        state_.AuthState = kAuthEntering;
        state_.AuthCode.clear();
        for (QLineEdit* box : boxes_) {
            box->setEnabled(true);
            SetTextFont(box, 334);
        }
        SetTextFont(explanation_, 334);
        explanation_->setText(LoadText(341));
        explanation_->setAutoFillBackground(true);
        boxes_[0]->setFocus();
        return;
    }
    state_.AuthCode.clear();
    state_.AuthState = kAuthSuspended;
    for (QLineEdit* box : boxes_) {
        box->setEnabled(true);
        SetTextFont(box, 334);
        box->clear();
        box->setEnabled(false);
    }
    state_.AuthState = kAuthShowing;
    explanation_->clear();
    explanation_->setAutoFillBackground(false);
}

void AuthEntry::OnBoxChanged(int index)
{
    if (state_.AuthState == kAuthShowing) {
        // The first change after a code was shown starts a new entry; the box that changed is emptied too,
        // so this change adds no character. The code is restarted so that it holds only what is typed now.
        state_.AuthState = kAuthEntering;
        state_.AuthCode.clear();
        for (QLineEdit* box : boxes_) {
            box->setEnabled(true);
            box->clear();
        }
    }
    QLineEdit* box = boxes_[index];
    if (state_.AuthState != kAuthEntering || box->text().isEmpty())
        return;
    const QChar typed = box->text().back().toLower();
    int next = index;
    if (IsCodeCharacter(typed)) {
        state_.AuthCode.append(typed);
        next = index + 1;
        if (next > 3) {
            for (QLineEdit* each : boxes_)
                each->setEnabled(false);
            explanation_->setText(LoadText(342));
            return;
        }
    } else {
        box->clear();
    }
    boxes_[next]->setFocus();
}

void AuthEntry::ShowVerifiedCode(const QString& code)
{
    const qint16 before = state_.AuthState;
    state_.AuthState = kAuthSuspended;
    for (int i = 0; i < 4; ++i) {
        boxes_[i]->setEnabled(true);
        boxes_[i]->setText(code.mid(i, 1));
    }
    chkUser_->setChecked(true);
    state_.AuthState = before;
}

} // namespace keytwine
