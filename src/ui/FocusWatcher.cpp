#include "ui/FocusWatcher.h"

#include "ui/FieldLeaving.h"
#include "ui/LongTextFields.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

namespace {

// Where a field takes drops: a text area's viewport, an editable pop-up's
// line's.
QWidget* DropsOf(QWidget* field)
{
    if (auto* popup = qobject_cast<LineTextPopup*>(field))
        return popup->Field()->viewport();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        return area->viewport();
    return nullptr;
}

} // namespace

void FocusWatcher::Watch(QWidget* field, Handler lost, Handler got)
{
    field->installEventFilter(this);
    if (QWidget* drops = DropsOf(field))
        drops->installEventFilter(this);
    fields_.push_back({field, std::move(lost), std::move(got), {}, false, false});
}

QString FocusWatcher::Text(const QWidget* field)
{
    if (auto* f = qobject_cast<const LineTextPopup*>(field))
        return f->Field()->toPlainText();
    if (auto* f = qobject_cast<const QLineEdit*>(field))
        return f->text();
    if (auto* f = qobject_cast<const QPlainTextEdit*>(field))
        return f->toPlainText();
    if (auto* f = qobject_cast<const QTextEdit*>(field))
        return f->toPlainText();
    if (auto* f = qobject_cast<const QComboBox*>(field))
        return f->currentText();
    return {};
}

FocusWatcher::Field* FocusWatcher::Find(const QObject* w)
{
    for (Field& f : fields_)
        if (f.Widget == w)
            return &f;
    for (Field& f : fields_)
        if (DropsOf(f.Widget) == w)
            return &f;
    return nullptr;
}

bool FocusWatcher::Changed(const QWidget* field) const
{
    for (const Field& f : fields_)
        if (f.Widget == field)
            return f.Seen && Text(field) != f.TextAtFocusIn;
    return false;
}

void FocusWatcher::TakeTexts()
{
    for (Field& f : fields_)
        if (f.Seen)
            f.TextAtFocusIn = Text(f.Widget);
}

void FocusWatcher::LeaveFocusedField()
{
    if (Field* f = focused_ ? Find(focused_) : nullptr; f && f->Lost)
        FieldLeaving::Run(f->Widget, f->Lost);
}

void FocusWatcher::Dropped(Field& f, QObject* source)
{
    // Compared with what it held before the drop.
    f.TextAtFocusIn = Text(f.Widget);
    f.Seen = true;
    f.DropPending = true;
    // A drag of ours still has its source to change once the drop is done
    // (a move takes the text away there): the drag goes when it is over.
    QPointer<QWidget> field(f.Widget);
    if (QDrag* drag = source ? source->findChild<QDrag*>() : nullptr)
        connect(drag, &QObject::destroyed, this, [this, field] { LeaveDropped(field); });
    else
        QTimer::singleShot(0, this, [this, field] { LeaveDropped(field); });
}

void FocusWatcher::LeaveDroppedFields(const QWidget* except)
{
    // By index: a handler may show the record anew, never add fields.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!fields_[i].DropPending || fields_[i].Widget == except)
            continue;
        fields_[i].DropPending = false;
        if (const Handler run = fields_[i].Lost)
            run();
        fields_[i].TextAtFocusIn = Text(fields_[i].Widget);
    }
}

void FocusWatcher::LeaveDropped(QWidget* field)
{
    Field* f = field ? Find(field) : nullptr;
    if (!f || !f->DropPending || focused_ == f->Widget)
        return;
    // The focused field first: leaving the dropped one may show the record anew.
    // Both now hold what was written, so that an undo in either afterwards
    // is a change to write.
    QPointer<QWidget> focused(focused_);
    LeaveFocusedField();
    // Unless the focused field's handler has left it already.
    if ((f = Find(field)) && std::exchange(f->DropPending, false) && f->Lost)
        f->Lost();
    for (QWidget* written : {field, focused.data()})
        if (Field* w = written ? Find(written) : nullptr)
            w->TextAtFocusIn = Text(w->Widget);
}

bool FocusWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Drop) {
        if (Field* f = Find(watched); f && f->Widget != focused_ && f->Lost)
            Dropped(*f, static_cast<QDropEvent*>(event)->source());
        return false;
    }
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut)
        return false;
    Field* f = Find(watched);
    if (!f || watched != f->Widget)
        return false;
    if (in) {
        // Back from its own context menu or pop-up list: never left.
        if (focused_ == f->Widget && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        // Left as any focused field is.
        f->DropPending = false;
        f->TextAtFocusIn = Text(f->Widget);
        f->Seen = true;
        focused_ = f->Widget;
        // The handler may show a message or move the focus: copy it first.
        if (const Handler run = f->Got)
            run();
        return false;
    }
    if (!FieldLeaving::Leaves(event))
        return false;
    if (focused_ == f->Widget)
        focused_ = nullptr;
    if (const Handler run = f->Lost)
        FieldLeaving::Run(f->Widget, run);
    return false;
}
