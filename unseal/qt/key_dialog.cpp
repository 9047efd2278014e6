/*
 * Builds one of two key dialogs, chosen by kind: a row of one-character boxes placed from
 * LayoutOf(kind), with OK and Cancel. The constructor opens the shared state for the dialog
 * through OpenKeyDialog; Run shows it modally and hands the accepted flag to CloseKeyDialog, whose
 * outcome it returns. Each text change in a box goes through HandleBoxText, which may rewrite that
 * box and name the box to focus next. Boxes accept no focus until the start-up tick, which also
 * sets their length limit.
 */
#include "key_dialog.h"

#include "qt_support.h"
#include "texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ktf::unseal {
namespace {

// Boxes stand 8 to 10 dialog units apart and are 11 wide, so each would cover the right edge of the one
// before, and with it part of a wide character. A box reaches one unit into the next instead: neighbours
// share a border and every character stays whole.
int BoxWidth(int box, int boxCount)
{
    // The last box has no right neighbour and keeps its full width.
    if (box == boxCount)
        return kBoxWidth;
    // kBoxLefts is 0-based, so kBoxLefts[box] is the next box's left edge; boxes 8 units apart
    // give 8 + 1 = 9, less than kBoxWidth.
    return std::min(kBoxWidth, kBoxLefts[box] - kBoxLefts[box - 1] + 1);
}

} // namespace

KeyDialog::KeyDialog(UnsealState& state, KeyDialogKind kind, QWidget* parent)
    : QDialog(parent), state_(state), kind_(kind)
{
    const KeyDialogLayout& layout = LayoutOf(kind);
    setObjectName(QString::fromLatin1(layout.templateName));
    setWindowTitle(Text(kind == KeyDialogKind::Theory ? kTheoryCaption : kKeywordCaption));
    setWindowIcon(UnsealIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(KeyDialogFont());
    // Must follow setFont: CreateControls measures its dialog units from this font.
    CreateControls();
    OpenKeyDialog(state_);

    startupTimer_.setSingleShot(true);
    startupTimer_.setInterval(kDialogTimerMs);
    connect(&startupTimer_, &QTimer::timeout, this, &KeyDialog::OnStartupTick);
}

void KeyDialog::CreateControls()
{
    const KeyDialogLayout& layout = LayoutOf(kind_);
    const DialogUnits units(font());
    setFixedSize(units.Size(layout.dialog));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon107"));
    icon->setGeometry(units.Map(layout.icon));
    icon->setPixmap(UnsealIcon().pixmap(icon->size()));
    auto* prompt = new QLabel(Text(kind_ == KeyDialogKind::Theory ? kTheoryPrompt : kKeywordPrompt), this);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setGeometry(units.Map(layout.prompt));
    prompt->setWordWrap(true);
    auto* author = new QLabel(Text(kAuthor), this);
    author->setObjectName(QStringLiteral("author"));
    author->setGeometry(units.Map(layout.author));

    for (int box = 1; box <= layout.boxCount; ++box) {
        auto* edit = new QLineEdit(this);
        // Names count on from kFirstBoxId: box 1 gets kFirstBoxId, box 2 kFirstBoxId + 1.
        edit->setObjectName(QStringLiteral("box%1").arg(kFirstBoxId + box - 1));
        edit->setGeometry(units.Map({kBoxLefts[box - 1], kBoxTop, BoxWidth(box, layout.boxCount), kBoxHeight}));
        edit->setAlignment(Qt::AlignCenter);
        // A centred single character needs no side margins: these cancel the field's own two pixels.
        edit->setTextMargins(-2, 0, -2, 0);
        edit->setFocusPolicy(Qt::NoFocus); // no default focus: the start-up tick puts it into box 1
        // Each lambda captures its own 1-based box number, which OnBoxTextChanged turns back into
        // the field through Box.
        connect(edit, &QLineEdit::textChanged, this, [this, box] { OnBoxTextChanged(box); });
        boxes_.push_back(edit);
    }

    auto* ok = new QPushButton(Text(kOk), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(units.Map(layout.ok));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(Text(kCancel), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setGeometry(units.Map(layout.cancel));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* KeyDialog::Box(int box) const
{
    // A number outside 1 to the box count yields nullptr, so a focusBox without a box moves no
    // focus.
    return box >= 1 && box <= static_cast<int>(boxes_.size()) ? boxes_[static_cast<size_t>(box - 1)] : nullptr;
}

DialogOutcome KeyDialog::Run()
{
    CentreOnScreen(this);
    startupTimer_.start();
    // Cancel, Escape and the close box all give a result other than Accepted, and count as not OK.
    const bool ok = exec() == QDialog::Accepted;
    return CloseKeyDialog(state_, kind_, ok);
}

void KeyDialog::OnStartupTick()
{
    for (QLineEdit* box : boxes_) {
        // Before this tick no box can take focus, so nothing can be typed until the dialog has
        // been shown.
        box->setMaxLength(kBoxMaxChars);
        box->setFocusPolicy(Qt::StrongFocus);
    }
    boxes_.front()->setFocus(Qt::OtherFocusReason);
}

void KeyDialog::OnBoxTextChanged(int box)
{
    // The setText below emits textChanged again at once; the guard, still held, makes that nested
    // call return here.
    if (guard_.Held())
        return; // the change the handler made itself
    const ReentryGuard::Hold hold(guard_);
    QLineEdit* edit = Box(box);
    const QByteArray bytes = BoxBytes(edit->text(), state_.boxes.At(box));
    const BoxReaction reaction =
        HandleBoxText(state_.boxes, BoxCount(kind_), box, bytes.constData(), static_cast<size_t>(bytes.size()));
    // Only the first character of the reaction's text is put back into the box.
    if (reaction.setText)
        edit->setText(BoxDisplay(reaction.text[0]));
    if (QLineEdit* next = Box(reaction.focusBox))
        next->setFocus(Qt::OtherFocusReason);
}

} // namespace ktf::unseal
