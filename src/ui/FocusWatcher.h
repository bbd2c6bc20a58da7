// Watches a window's fields for focus: runs each field's got/lost handler and
// keeps the text a field had when it got the focus, so a handler can tell
// whether anything was typed. A field that takes a drop without having the
// focus is left as if it had had it, once the drag is over: the field that
// has the focus first (where a move between fields came from), then it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

class FocusWatcher : public QObject {
public:
    using Handler = std::function<void()>;

    // Either handler may be empty.
    void Watch(QWidget* field, Handler lost, Handler got = {});

    // The text of a line, text area or popup field; empty for other controls.
    static QString Text(const QWidget* field);
    // Whether the field's text differs from what it had when it got the focus.
    bool Changed(const QWidget* field) const;
    // What the fields show now becomes what they had at focus-in.
    void TakeTexts();
    // Runs the lost handler of the watched field that has the focus, if any.
    void LeaveFocusedField();
    // Runs the lost handler of each field other than `except` that took a
    // drop and has not been left since: before a handler shows the record
    // anew, which would take the dropped text back.
    void LeaveDroppedFields(const QWidget* except);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        QWidget* Widget;
        Handler Lost;
        Handler Got;
        QString TextAtFocusIn;
        bool Seen = false;  // has had the focus at least once
        bool DropPending = false;  // took a drop, not left since
    };
    Field* Find(const QObject* w);
    // A drop into a field that does not have the focus.
    void Dropped(Field& f, QObject* source);
    void LeaveDropped(QWidget* field);
    std::vector<Field> fields_;
    QPointer<QWidget> focused_;
};
