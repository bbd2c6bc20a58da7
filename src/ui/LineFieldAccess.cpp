/*
 * Describes two custom fields to Qt's accessibility, a one-line text field and a pop-up that has
 * such a field as a child. Qt calls the installed factory with an object and a class name, and
 * gets an interface that holds no text of its own: queries read the widget and edits go to it.
 * Offsets are positions in the field's document. Edits of the text, by whichever call they come,
 * meet in one replacement method that checks for read-only.
 */
#include "ui/LineFieldAccess.h"

#include "ui/LongTextFields.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextCursor>

#include <algorithm>

namespace {

class AccessibleLine : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLine(LineTextField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    // The frame's viewport and scroll bars are the field's own making.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = Field()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = t == QAccessible::Value ? Field()->ShownLine() : QString();
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // LineTextField::setText would drop the undo history and ignore read-only; replacing the
        // whole range does neither.
        replaceText(0, characterCount(), text);
    }

    // The casts must come before the conversion to void*: each base lies at its own address within
    // the object, and the caller casts the bare pointer straight back to the interface it asked
    // for.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // --- Text ---

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = -1;
        const QTextCursor c = Field()->textCursor();
        if (selectionIndex != 0 || !c.hasSelection())
            return;
        *startOffset = c.selectionStart();
        *endOffset = c.selectionEnd();
    }
    int selectionCount() const override { return Field()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor c = Field()->textCursor();
        c.clearSelection();
        Field()->setTextCursor(c);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor c = Field()->textCursor();
        // The first position sets the anchor too, the second moves only the cursor. Offsets out of
        // range are pulled in: with 5 characters, 2 to 99 selects 2 to 5.
        c.setPosition(Clamped(startOffset));
        c.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        Field()->setTextCursor(c);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // ShownLine gives one character for each document position, a held line break as a space
        // and the mark as "…", so offsets into it match the cursor's. With "Hello", 3 to 9 gives
        // "lo", as mid stops at the end.
        const QString line = Field()->ShownLine();
        if (startOffset < 0 || endOffset < startOffset || startOffset > line.size())
            return {};
        return line.mid(startOffset, endOffset - startOffset);
    }
    // QTextDocument counts its closing paragraph separator, so an empty field's document says 1
    // and this gives 0.
    int characterCount() const override { return Field()->document()->characterCount() - 1; }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        // A separate cursor, so that measuring leaves the field's own cursor and selection alone.
        // The width is the distance to the next position: left edges at 10 and 17 give 7, and two
        // at the same place give 1.
        QTextCursor c(Field()->document());
        c.setPosition(offset);
        const QRect from = Field()->cursorRect(c);
        c.setPosition(offset + 1);
        const QRect to = Field()->cursorRect(c);
        const QRect r(from.left(), from.top(), std::max(to.left() - from.left(), 1), from.height());
        return QRect(Field()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = Field()->viewport()->mapFromGlobal(point);
        // cursorForPosition gives the nearest position even for a point outside, so that case is
        // settled first.
        if (!Field()->viewport()->rect().contains(at))
            return -1;
        return Field()->cursorForPosition(at).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Each move scrolls its position into view; the start comes last so that it wins where
        // both do not fit. The field's cursor stays there.
        Field()->setCursorPosition(endIndex);
        Field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // --- Editing, as typed: a read-only field takes none ---

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Field()->isReadOnly())
            return;
        // Selecting the range first makes the insert replace it: on "abcdef", 1 to 3 with "X"
        // leaves "aXdef" and the cursor at 5. The insert goes the way of a paste, so line breaks
        // and overlong text are treated as there.
        setSelection(0, startOffset, endOffset);
        if (text.isEmpty())
            Field()->textCursor().removeSelectedText();
        else
            Field()->insert(text);
        // A QLineEdit takes a reader's edit as a new text, the cursor at its end.
        Field()->setCursorPosition(characterCount());
    }

private:
    LineTextField* Field() const { return static_cast<LineTextField*>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

class AccessiblePopup : public QAccessibleWidget {
public:
    explicit AccessiblePopup(LineTextPopup* popup) : QAccessibleWidget(popup, QAccessible::ComboBox) {}

    // The list first, then the line.
    int childCount() const override { return 2; }
    // The order here and in indexOfChild must agree, since the two map a child to its number and
    // back.
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(Popup()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(Popup()->Field());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == Popup()->view())
            return 0;
        if (child->object() == Popup()->Field())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const LineTextField* line = Popup()->Field();
        if (line->rect().contains(line->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Popup()->view()->isVisible();
        return s;
    }

    // Its name too, where no label names it: what the line holds.
    QString text(QAccessible::Text t) const override
    {
        QString s;
        if (t == QAccessible::Name || t == QAccessible::Value)
            s = Popup()->Field()->ShownLine();
        return s.isEmpty() ? QAccessibleWidget::text(t) : s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (Popup()->view()->isVisible())
            Popup()->hidePopup();
        else
            Popup()->showPopup();
    }

private:
    LineTextPopup* Popup() const { return static_cast<LineTextPopup*>(widget()); }
};

QAccessibleInterface* LineFieldInterface(const QString& key, QObject* object)
{
    // Qt asks with the object's class name, then with those of its base classes; null sends it on,
    // so other widgets keep their usual interfaces. Qt owns what is returned.
    if (key == QLatin1String("LineTextField"))
        if (auto* field = qobject_cast<LineTextField*>(object))
            return new AccessibleLine(field);
    if (key == QLatin1String("LineTextPopup"))
        if (auto* popup = qobject_cast<LineTextPopup*>(object))
            return new AccessiblePopup(popup);
    return nullptr;
}

} // namespace

void InstallLineFieldAccess()
{
    // Each LineTextField's constructor calls this; the static's initialiser runs once, so the
    // factory is registered a single time.
    static const bool installed = (QAccessible::installFactory(&LineFieldInterface), true);
    (void)installed;
}
