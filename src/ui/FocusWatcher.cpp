#include "ui/FocusWatcher.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void FocusWatcher::Watch(QWidget* field, Handler lost, Handler got)
{
    field->installEventFilter(this);
    fields_.push_back({field, std::move(lost), std::move(got), {}, false});
}

QString FocusWatcher::Text(const QWidget* field)
{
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
        f->Lost();
}

bool FocusWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (!in && event->type() != QEvent::FocusOut)
        return false;
    Field* f = Find(watched);
    if (!f)
        return false;
    if (in) {
        f->TextAtFocusIn = Text(f->Widget);
        f->Seen = true;
        focused_ = f->Widget;
    } else if (focused_ == f->Widget) {
        focused_ = nullptr;
    }
    // The handler may show a message or move the focus: copy it first.
    const Handler run = in ? f->Got : f->Lost;
    if (run)
        run();
    return false;
}
