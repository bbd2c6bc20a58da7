#pragma once
// Fields that show the start of a stored text too long to lay out whole.
// Such a field shows that start followed by the mark "…", which stands for
// the rest. The control carries the mark itself: the document of a text
// area, of a one-line field (LineTextField) or of an editable pop-up's line
// (LineTextPopup) keeps it as an object character of a type of its own,
// drawn as "…", which Qt moves, deletes and brings back with every edit,
// undo, redo and move, and which nothing the user types, pastes or drops
// can be; Qt's own undo is the only one. A "…" typed, pasted, dropped or
// committed by an input method is a character like any other. While the
// field holds the mark the rest is written where it stands; a field whose
// mark is gone holds its whole shown text. A copy, cut or drag of a selection
// holding the mark carries the rest, taken from the control that copied.
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

#include "common/ShownText.h"
#include "ui/FormControls.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class QMenu;
class QStyleOptionComboBox;
class QWidget;

class LongTextFields {
public:
    // A text area shows at most this many characters of a text.
    static constexpr std::size_t kAreaChars = 1000000;
    // A line field shows a text whole up to this many UTF-16 units (the
    // length Qt gives a line field by default); the fields these show take
    // longer texts as well, so that nothing pasted or typed is cut.
    static constexpr int kLineUnits = 32767;
    // A paste or drop that takes a text area past this many characters shows
    // the start of its text and the mark, as a long text shown.
    static constexpr std::size_t kPasteChars = 2000000;
    // The character standing for the mark in the text of `field` as Qt holds
    // it: an object character.
    static QString MarkOf(const QWidget* field);

    // What the fields of a set lay out of a text. Lower limits lay out less
    // and take the same edits, for tests of thousands of characters rather
    // than millions; a field keeps the limits it was last shown with.
    struct Limits {
        std::size_t AreaChars = kAreaChars;
        int LineUnits = kLineUnits;          // a line field's whole text
        std::size_t LineChars = ShownChars;  // a line field's start before its mark
        std::size_t PasteChars = kPasteChars;  // a text area's after a paste
    };
    void SetLimits(const Limits& limits) { limits_ = limits; }
    const Limits& ShownLimits() const { return limits_; }

    LongTextFields() = default;
    LongTextFields(const LongTextFields&) = delete;
    LongTextFields& operator=(const LongTextFields&) = delete;

    // Shows `text` from its start in a line field, an editable pop-up or a
    // text area: whole where the field holds it, otherwise its first characters
    // (a line field's first ShownChars) and the mark, the rest kept with the
    // text, which is held rather than copied until the field is edited. A
    // field these show gets its text only through them. A paste that takes a
    // line field past what it shows whole is shown the same way, as one edit
    // that Undo takes back. `again`: the record the field showed, shown
    // anew; a field that stands for `text` already keeps its edits, their
    // undo and its cursor, as a QLineEdit left alone would.
    void Show(QWidget* field, std::shared_ptr<const std::string> text, bool again = false);
    void Show(QWidget* field, std::string text, bool again = false);

    // The text `field` stands for: what it shows now, with the rest of the
    // text it was given in place of its mark, if it still holds it. A field
    // not edited since it was shown gives its text exactly as stored; in an
    // edited text area the characters the user did not touch stand as stored
    // (a non-breaking space, CR LF, CR, U+2028), what was typed as typed.
    std::string Text(const QWidget* field) const;

    // Whether the field no longer stands for the rest it was shown with: it
    // showed the mark and no longer holds it, or a long paste gave it a mark
    // of another rest (it may look as it did).
    bool MarkTaken(const QWidget* field) const;

private:
    Limits limits_;
};

// Puts a pasted text (`source` plain, or HTML where a rich area takes it) at
// the cursor of a text area, ours or Qt's, or of an editable pop-up's line,
// as one edit laid out once. A text area of ours that the paste takes past
// what it shows whole shows its start and the mark, as a long text shown.
void InsertPastedText(QWidget* area, const QMimeData& source);

// How many UTF-16 units of another program's text a paste at the cursor of
// a line field or text area (ours or Qt's) or an editable pop-up's line
// takes: what takes a line field to what it shows whole, a text area as
// much again as it shows of a text at most and no further than it lays out
// whole (`styled`: as far as it lays out whole, for HTML counted by its
// bytes, which are never fewer than the units they show). The rest of such
// a text is never held; SIZE_MAX for any other control.
std::size_t PasteRoom(const QWidget* field, bool styled = false);

// Whether a paste of `source` puts something into a text area or a line
// field: told from the formats offered alone, which reads none of its text.
bool OffersPaste(const QWidget* area, const QMimeData& source);

// How many of `units` pasted at the cursor of a text area or an editable
// pop-up's line it lays out: one of ours that the paste takes past what it
// shows whole lays out only the start; SIZE_MAX where the area cannot lay
// out so long a text at all (a rich text area of Qt's, whose layout measures
// no taller).
std::size_t LaidOutUnits(const QWidget* field, std::size_t units);

// What a copy, cut or drag of a selection holding the mark puts on the
// clipboard: the selection with the rest in the mark's place, made only when
// asked for. A text area's own move of it keeps the mark.
class LongTextCopy : public QMimeData {
public:
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // The control that copied and, for a text area, the selection as its
    // document held it.
    const QWidget* Source = nullptr;
    std::shared_ptr<const class QTextDocumentFragment> Fragment;
    QString Before, After;  // of a line field: its selection around the mark
    qsizetype MarkAt = 0;   // of a text area: the mark's place in the selection
    bool FromLine = false;  // Before and After hold the text, not Fragment
    std::shared_ptr<const std::string> Rest;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    mutable QString text_;
    mutable bool made_ = false;
};

// The text areas of the forms that show long texts. They copy, cut and drag
// a selection holding the mark with the rest it stands for, move it within
// themselves as the mark, and insert what is pasted or dropped as typed text.
template <class Base>
class LongTextArea : public Base {
public:
    using Base::Base;
    // Puts a paste's text in as one edit, as the area's own paste would.
    void InsertPasted(const QMimeData* source) { insertFromMimeData(source); }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool movingWithin_ = false;  // a drop of a drag of this area's own, moved
};

extern template class LongTextArea<QTextEdit>;
extern template class LongTextArea<QPlainTextEdit>;

class LongTextEdit : public LongTextArea<QTextEdit> {
    Q_OBJECT
public:
    using LongTextArea::LongTextArea;

protected:
    // Draws only the rows of a long table in view, wherever the view stands.
    void paintEvent(QPaintEvent* e) override;
};

class LongPlainTextEdit : public LongTextArea<QPlainTextEdit> {
    Q_OBJECT
public:
    using LongTextArea::LongTextArea;
};

// A line field that holds its mark as the text areas do: one line of a
// plain text area, looking and acting as a QLineEdit does. A line break the
// user's text holds stays in it, drawn as a space.
class LineTextField : public LongPlainTextEdit {
    Q_OBJECT
public:
    explicit LineTextField(QWidget* parent = nullptr);

    // The text as a QLineEdit would hold it, the mark as its character.
    QString text() const;
    // The line as drawn, one character for each of the text's: the mark as
    // "…", a line break as a space.
    QString ShownLine() const;
    // A short text, shown whole; a field LongTextFields shows gets its text
    // only through them.
    void setText(const QString& text);
    int cursorPosition() const;
    void setCursorPosition(int position);
    bool hasSelectedText() const;
    QString selectedText() const;
    void setAlignment(Qt::Alignment alignment);
    // Puts `text` at the cursor as a paste does.
    void insert(const QString& text);
    // Without a frame, the line of an editable pop-up, which draws its own.
    void setFrame(bool frame);
    bool hasFrame() const { return frame_; }
    // The context menu with a QLineEdit's entries offered and greyed as its
    // are; the caller owns it.
    QMenu* createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void returnPressed();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void FitLine();
    bool frame_ = true;
    // Whether the cursor moved since the last edit by a key, and the
    // document's revision after that edit.
    bool separated_ = true;
    bool editing_ = false;
    int revision_ = -1;
    int lastKind_ = 0;    // typing or deleting
    int changeEnd_ = -1;  // where the document's last change ended
};

// An editable pop-up whose line is a LineTextField, so that it carries the
// mark of a long text as the line fields do. It looks and takes keys as an
// editable QComboBox: the arrow, F4 and Alt+Down open its list, Up, Down,
// Page Up and Page Down step through its items, every other key goes to the
// line. An item chosen, from the list, by those keys or by setCurrentIndex,
// replaces the line's text as one edit that Undo takes back. A typed text is
// never added to the items.
class LineTextPopup : public ListOnShowPopup {
    Q_OBJECT
public:
    // The items, the first of them shown.
    explicit LineTextPopup(const QStringList& items, QWidget* parent = nullptr);

    LineTextField* Field() const { return field_; }
    // What the line holds, as an editable box's current text.
    QString currentText() const { return field_->text(); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Choose(int index);
    void PlaceField();
    // Hands an event to the line as the box's own, past its filters.
    bool ToField(QEvent* e);
    LineTextField* field_;
};
