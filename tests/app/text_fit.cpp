/*
 * Checks that every piece of text in a window has room and is not painted over. Collect walks the
 * visible widgets and turns each recognised control into an Occupant. The Occupant holds the room
 * its text gets, the rectangle the text needs, where the ink falls and what the control paints.
 * OccupantsOf moves all of these into window coordinates, clipping each by its ancestors.
 * TextFitFaults reports two kinds of fault: text whose needed rectangle leaves its room, and a
 * control stacked higher whose cover overlaps a lower control's ink.
 */
#include "text_fit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>

#include <optional>

namespace keytwine::test {
namespace {

// One control as the check sees it: where its text is drawn (ink) and what it paints over the controls
// beneath it (cover).
struct Occupant {
    // Room and needed are in the control's own coordinates until OccupantsOf maps them.
    TextArea area;
    QRect ink;
    QRect cover;
};

QRect InWindow(const QWidget& window, const QWidget* control, const QRect& rect)
{
    // Only the origin is moved; widget mapping is a pure translation, so the size stays the same.
    return QRect(control->mapTo(&window, rect.topLeft()), rect.size());
}

// rect (in window coordinates) cut to what control's ancestors and the window itself let be seen.
QRect ClippedByAncestors(const QWidget& window, const QWidget* control, QRect rect)
{
    // For example, a label 200 wide inside a frame 150 wide is cut to 150, then to the window.
    for (const QWidget* w = control; w != nullptr && w != &window; w = w->parentWidget())
        rect &= InWindow(window, w, w->rect());
    return rect & window.rect();
}

QRect Needed(const QWidget* control, const QRect& room, int flags, const QString& text)
{
    // The rectangle the text takes when laid out in room; it can be larger than room, which is how
    // overflow shows up.
    return control->fontMetrics().boundingRect(room, flags, text);
}

Occupant LabelOccupant(const QLabel* label)
{
    Occupant o;
    o.area.control = label;
    o.cover = label->rect();
    // A picture label has no text: needed and ink stay null, and it covers its whole rectangle.
    if (!label->pixmap().isNull()) {
        o.area.picture = true;
        return o;
    }
    // A cell showing a line break or a blank draws nothing that could be cut or covered.
    if (label->text().trimmed().isEmpty()) {
        if (!label->autoFillBackground())
            o.cover = QRect();
        return o;
    }
    o.area.text = label->text();
    QRect room = label->contentsRect();
    const int margin = label->margin();
    // The room is the contents rectangle less the label's margin on every side.
    room.adjust(margin, margin, -margin, -margin);
    // visualAlignment turns leading and trailing into left and right for the layout direction, so
    // right-to-left labels are measured on the correct side.
    int flags = static_cast<int>(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    o.area.room = room;
    o.area.needed = Needed(label, room, flags, o.area.text);
    o.ink = o.area.needed;
    // A transparent label paints only its text; one that fills its background still covers its
    // whole rectangle.
    if (!label->autoFillBackground())
        o.cover = o.ink;
    return o;
}

Occupant ButtonOccupant(const QAbstractButton* button)
{
    Occupant o;
    o.area.control = button;
    o.area.text = button->text();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle* style = button->style();
    // With TextShowMnemonic, an '&' is not measured as a drawn character.
    int flags = Qt::TextShowMnemonic;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        o.area.room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        flags |= Qt::AlignCenter;
        // A push button covers its whole rectangle, while check and radio boxes cover only the
        // indicator and their text. Neighbours may therefore sit in the empty part of a check or
        // radio box.
        o.cover = button->rect();
    } else {
        const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
        o.area.room = style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                            &option, button);
        flags |= Qt::AlignLeft | Qt::AlignVCenter;
        o.cover = style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
                                        button);
    }
    // A button with no text leaves needed and ink null, so it is never reported for overflow.
    if (!o.area.text.isEmpty()) {
        o.area.needed = Needed(button, o.area.room, flags, o.area.text);
        o.ink = o.area.needed;
        o.cover |= o.ink;
    }
    return o;
}

Occupant LineEditOccupant(const QLineEdit* edit)
{
    // The room as QLineEdit paints: the style's contents rectangle less the text margins, and two pixels
    // on either side; the text is centred vertically in it.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
    const QString shown = edit->displayText();
    const QFontMetrics metrics = edit->fontMetrics();
    const QSize size(metrics.horizontalAdvance(shown),
                     std::max(metrics.height(), metrics.boundingRect(shown).height()));
    const Qt::Alignment horizontal = edit->alignment() & Qt::AlignHorizontal_Mask;
    Occupant o;
    o.area.control = edit;
    o.area.text = shown;
    o.area.room = room;
    // alignedRect places the text's size in the room by the field's horizontal alignment, centred
    // vertically.
    o.area.needed = QStyle::alignedRect(edit->layoutDirection(), horizontal | Qt::AlignVCenter, size, room);
    // A field scrolls sideways through a text longer than itself, as edit fields do; it must show a whole
    // line, and a box of one character must show that character whole.
    if (shown.size() > 1)
        o.area.needed = o.area.needed.intersected(QRect(room.left(), o.area.needed.top(), room.width(), size.height()));
    o.ink = o.area.needed;
    o.cover = edit->rect();
    return o;
}

Occupant ComboOccupant(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    Occupant o;
    o.area.control = combo;
    o.area.text = combo->currentText();
    o.area.room = field.adjusted(1, 0, -1, 0);
    o.area.needed = Needed(combo, o.area.room, Qt::AlignLeft | Qt::AlignVCenter, o.area.text);
    // The ink is the whole edit field, not just the measured text.
    o.ink = o.area.room;
    o.cover = combo->rect();
    return o;
}

Occupant ViewOccupant(const QAbstractScrollArea* view)
{
    // A scrolling view always has room: its lines scroll. Its viewport is where its text goes.
    Occupant o;
    o.area.control = view;
    // The viewport is a child of the view, so its geometry is already in the view's coordinates.
    o.area.room = view->viewport()->geometry();
    o.area.needed = o.area.room;
    o.ink = o.area.room;
    o.cover = view->rect();
    return o;
}

Occupant PlainOccupant(const QWidget* control)
{
    Occupant o;
    o.area.control = control;
    o.cover = control->rect();
    return o;
}

void Collect(const QWidget& window, const QWidget* parent, QList<Occupant>& found)
{
    // Recognised controls are not descended into, so their inner widgets, such as an editable
    // combo's line edit, are not checked on their own.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow() || !w->isVisibleTo(&window))
            continue;
        std::optional<Occupant> o;
        bool descend = false;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            o = LabelOccupant(label);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            o = ButtonOccupant(button);
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            o = LineEditOccupant(edit);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            o = ComboOccupant(combo);
        } else if (const auto* view = qobject_cast<const QAbstractScrollArea*>(w)) {
            o = ViewOccupant(view);
            // Scroll bars of its own that the view places itself.
            for (const QScrollBar* bar : view->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
                if (bar->isVisibleTo(&window))
                    found.append(PlainOccupant(bar));
            }
        } else if (qobject_cast<const QSlider*>(w) != nullptr) {
            // Sliders and scroll bars carry no text; they only cover.
            o = PlainOccupant(w);
        } else {
            // Frames and other containers paint no text of their own; their children may.
            descend = true;
        }
        if (o)
            found.append(*o);
        if (descend)
            Collect(window, w, found);
    }
}

// Where each control stands in the stacking: its index among its siblings, from the window down.
QList<int> StackPath(const QWidget& window, const QWidget* control)
{
    QList<int> path;
    // Qt stacks siblings in children() order, later ones painted on top. The index path therefore
    // orders controls by stacking, and the loop needs control to lie under window.
    for (const QWidget* w = control; w != &window; w = w->parentWidget())
        path.prepend(static_cast<int>(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w))));
    return path;
}

bool IsAncestor(const QWidget* ancestor, const QWidget* control)
{
    // The search starts at the parent, so a control is not its own ancestor.
    for (const QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

QString Describe(const QWidget* control)
{
    // Fault messages use the object name, or the class name when the widget has none.
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QList<Occupant> OccupantsOf(const QWidget& window)
{
    QList<Occupant> raw;
    Collect(window, &window, raw);
    QList<Occupant> occupants;
    for (Occupant o : raw) {
        const QWidget* control = o.area.control;
        auto toWindow = [&](const QRect& r) {
            return r.isNull() ? r : ClippedByAncestors(window, control, InWindow(window, control, r));
        };
        // Needed is moved but not clipped, while room is clipped. Text that an ancestor cuts off
        // therefore no longer fits its room. Null rectangles stay null, so an absent rectangle
        // does not become one at the origin.
        o.area.needed = o.area.needed.isNull() ? o.area.needed : InWindow(window, control, o.area.needed);
        o.area.room = toWindow(o.area.room);
        o.ink = toWindow(o.ink);
        o.cover = toWindow(o.cover);
        occupants.append(o);
    }
    return occupants;
}

} // namespace

QList<TextArea> TextAreasOf(const QWidget& window)
{
    QList<TextArea> areas;
    for (const Occupant& o : OccupantsOf(window))
        areas.append(o.area);
    return areas;
}

QStringList TextFitFaults(const QWidget& window)
{
    QStringList faults;
    const QList<Occupant> occupants = OccupantsOf(window);
    for (const Occupant& o : occupants) {
        // For example, a need of 120x16 at 10,10 in a room of 100x20 at 10,8 is reported.
        if (!o.area.text.isEmpty() && !o.area.room.contains(o.area.needed)) {
            faults << QStringLiteral("%1 \"%2\": the text needs %3, the room is %4")
                          .arg(Describe(o.area.control), o.area.text, Describe(o.area.needed), Describe(o.area.room));
        }
    }
    // Each unordered pair of occupants is tested once.
    for (int i = 0; i < occupants.size(); ++i) {
        for (int j = i + 1; j < occupants.size(); ++j) {
            const Occupant* a = &occupants[i];
            const Occupant* b = &occupants[j];
            // A control always lies within its ancestors' areas, so those pairs are skipped.
            if (IsAncestor(a->area.control, b->area.control) || IsAncestor(b->area.control, a->area.control))
                continue;
            // What the upper control paints must leave the lower one's text alone.
            if (StackPath(window, a->area.control) < StackPath(window, b->area.control))
                std::swap(a, b);
            // Only the lower control's ink counts; a control with no text, whose ink is empty, can
            // be covered freely.
            if (b->ink.isEmpty() || !a->cover.intersects(b->ink))
                continue;
            faults << QStringLiteral("%1 covers the text of %2 (%3 over %4)")
                          .arg(Describe(a->area.control), Describe(b->area.control), Describe(a->cover),
                               Describe(b->ink));
        }
    }
    return faults;
}

} // namespace keytwine::test
