#include "ui/LongTextFields.h"

#include "ui/ShownText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextObjectInterface>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>
#include <optional>
#include <vector>

namespace {

// A text area's mark is an object character whose format carries this object
// type, drawn as "…": no character the user types, pastes or drops is one,
// and what is inserted beside it is given a format without our properties.
constexpr int kMarkObject = QTextFormat::UserObject + 0x4c54;
// A line break of the stored text that a text area turns into its own (CR
// LF, CR, U+2029) carries this object type on its block separator, and the
// stored characters as a property; a break the user types carries neither.
constexpr int kStoredBreak = QTextFormat::UserObject + 0x4c55;
constexpr int kBreakBytes = QTextFormat::UserProperty + 0x4c54;

const QChar kMarkChar(0x2026);
const QChar kAreaMarkChar(QChar::ObjectReplacementCharacter);

QLineEdit* LineOf(QWidget* field)
{
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

const QLineEdit* LineOf(const QWidget* field) { return LineOf(const_cast<QWidget*>(field)); }

QTextDocument* DocumentOf(const QWidget* field)
{
    if (auto* area = qobject_cast<const QTextEdit*>(field))
        return area->document();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->document();
    return nullptr;
}

// What a field was given to show, and what of it stands behind the mark.
struct Given {
    std::shared_ptr<const std::string> Source;
    std::size_t ShownBytes = 0;  // of the source, from its start
    bool Cut = false;            // the field showed the mark
    bool Edited = false;         // edited since it was shown
    // Taken from the source once the field is edited or copied: a commit
    // writes into the very string the source may be held from.
    mutable std::shared_ptr<const std::string> Rest;

    std::string_view Whole() const { return Source ? std::string_view(*Source) : std::string_view(); }
    std::shared_ptr<const std::string> TakeRest() const
    {
        if (!Rest) {
            const std::string_view whole = Whole();
            Rest = std::make_shared<const std::string>(whole.substr(std::min(ShownBytes, whole.size())));
        }
        return Rest;
    }
};

// --- Text areas ---

// Qt lays out a run without a place to break the line in time that grows
// with the square of its length when it looks for word boundaries first: a
// text holding such a run is wrapped anywhere, other texts at words.
constexpr qsizetype kUnbrokenUnits = 1000;
// A paragraph past this many characters is laid out once while focused.
constexpr int kLongBlock = 10000;

QTextOption::WrapMode WrapFor(const QString& text)
{
    // Lines break after spaces: only a long run without one is looked at
    // with the line-breaking rules (which break between ideographs too).
    qsizetype run = 0;
    bool long_run = false;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kUnbrokenUnits) {
            long_run = true;
            break;
        }
    }
    if (!long_run)
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last > kUnbrokenUnits)
            return QTextOption::WrapAnywhere;
        last = at;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The document's record of what it was given, kept as its child so that the
// area itself can copy its mark; `Showing` while the text is put in.
class AreaGiven : public QObject {
public:
    explicit AreaGiven(QTextDocument* document) : QObject(document)
    {
        QObject::connect(document, &QTextDocument::contentsChange, this, [this] {
            if (!Showing && !Record.Edited) {
                Record.Edited = true;
                if (Record.Cut)
                    Record.TakeRest();
            }
        });
    }
    Given Record;
    bool Showing = false;
};

// Draws a text area's mark as "…" in the font of the text around it, on its
// baseline and no taller than the text, so the line looks as if typed.
class MarkGlyph : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit MarkGlyph(QTextDocument* document) : QObject(document)
    {
        document->documentLayout()->registerHandler(kMarkObject, this);
    }
    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QFontMetricsF metrics(FontOf(document, format));
        return {metrics.horizontalAdvance(kMarkChar), metrics.ascent()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int, const QTextFormat& format) override
    {
        painter->save();
        painter->setFont(FontOf(document, format));
        painter->drawText(QPointF(rect.left(), rect.bottom()), QString(kMarkChar));
        painter->restore();
    }

private:
    static QFont FontOf(const QTextDocument* document, const QTextFormat& format)
    {
        return format.toCharFormat().font().resolve(document->defaultFont());
    }
};

// The child of `parent` of type T, made by us and so without Qt's meta-object.
template <class T>
T* OwnChild(const QObject* parent)
{
    if (parent)
        for (QObject* child : parent->children())
            if (auto* t = dynamic_cast<T*>(child))
                return t;
    return nullptr;
}

AreaGiven* GivenOf(const QTextDocument* document) { return OwnChild<AreaGiven>(document); }

// Where the document holds its mark.
std::optional<int> MarkIn(const QTextDocument* document)
{
    for (QTextBlock b = document->lastBlock(); b.isValid(); b = b.previous())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().objectType() != kMarkObject)
                continue;
            if (const qsizetype at = f.text().indexOf(kAreaMarkChar); at >= 0)
                return f.position() + static_cast<int>(at);
        }
    return std::nullopt;
}

// A paste or drop into a text area is told to the area's document before it
// is laid out: one holding a long unbroken run is wrapped anywhere from then
// on, as a text shown with one is.
template <class Area>
void WrapInserted(Area* area)
{
    QTextDocument* document = area->document();
    QObject::connect(document, &QTextDocument::contentsChange, area, [area, document](int at, int, int added) {
        const AreaGiven* given = GivenOf(document);
        if ((given && given->Showing) || added <= kUnbrokenUnits || area->wordWrapMode() == QTextOption::WrapAnywhere)
            return;
        QTextCursor inserted(document);
        inserted.setPosition(at);
        inserted.setPosition(std::min(at + added, document->characterCount() - 1), QTextCursor::KeepAnchor);
        if (WrapFor(inserted.selectedText()) == QTextOption::WrapAnywhere)
            area->setWordWrapMode(QTextOption::WrapAnywhere);
    });
}

template <class Area>
void ShowInArea(Area* area, std::shared_ptr<const std::string> text, std::size_t areaChars)
{
    QTextDocument* document = area->document();
    AreaGiven* given = GivenOf(document);
    if (!given) {
        given = new AreaGiven(document);
        new MarkGlyph(document);
        WrapInserted(area);
    }
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    const std::string_view part = ShownPart(whole, areaChars);
    const bool cut = part.size() < whole.size();
    QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    if (cut)
        shown += kAreaMarkChar;
    given->Showing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{given->Showing};
    // Qt gives the whole new text the format at the cursor, which may be the
    // mark's or a stored break's.
    QTextCharFormat format = area->currentCharFormat();
    format.clearProperty(QTextFormat::ObjectType);
    format.clearProperty(kBreakBytes);
    area->setCurrentCharFormat(format);
    // Not the old text laid out again first.
    area->clear();
    if (const QTextOption::WrapMode wrap = WrapFor(shown); area->wordWrapMode() != wrap)
        area->setWordWrapMode(wrap);
    // One edit, laid out once, with the stored line breaks and the mark in
    // their formats: formats set afterwards would be laid out again. Part of
    // the text as shown, not an edit to take back.
    document->setUndoRedoEnabled(false);
    QTextCursor c(document);
    c.beginEditBlock();
    const qsizetype end = cut ? shown.size() - 1 : shown.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar ch = shown.at(i);
        if (ch != u'\r' && ch != u'\n' && ch != QChar::ParagraphSeparator)
            continue;
        c.insertText(shown.mid(from, i - from), format);
        QTextCharFormat separator = format;
        if (ch != u'\n') {
            const bool crlf = ch == u'\r' && i + 1 < end && shown.at(i + 1) == u'\n';
            separator.setObjectType(kStoredBreak);
            separator.setProperty(kBreakBytes, crlf ? QStringLiteral("\r\n") : QString(ch));
            i += crlf ? 1 : 0;
        }
        c.insertBlock(QTextBlockFormat(), separator);
        from = i + 1;
    }
    c.insertText(shown.mid(from, end - from), format);
    if (cut) {
        QTextCharFormat mark = format;
        mark.setObjectType(kMarkObject);
        c.insertText(QString(kAreaMarkChar), mark);
    }
    c.endEditBlock();
    document->setUndoRedoEnabled(true);
    area->setTextCursor(QTextCursor(document));
    given->Record = {std::move(text), part.size(), cut, false, nullptr};
}

std::string AreaText(const QTextDocument* document)
{
    const AreaGiven* given = GivenOf(document);
    if (!given)
        return document->toPlainText().toStdString();
    const Given& g = given->Record;
    if (!g.Edited)
        return std::string(g.Whole());
    std::string text;
    bool restWritten = !g.Cut;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b != document->begin()) {
            // The separator before this block carries the format of the break.
            const QTextCharFormat f = b.charFormat();
            text += f.objectType() == kStoredBreak ? f.stringProperty(kBreakBytes).toStdString() : std::string("\n");
        }
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString s = f.text();
            const qsizetype at = restWritten || f.charFormat().objectType() != kMarkObject ? -1 : s.indexOf(kAreaMarkChar);
            if (at < 0) {
                text += s.toStdString();
                continue;
            }
            text += QStringView(s).left(at).toUtf8().toStdString();
            text += *g.TakeRest();
            text += QStringView(s).mid(at + 1).toUtf8().toStdString();
            restWritten = true;
        }
    }
    return text;
}

// A copy of the area's selection: the rest in the mark's place where the
// selection holds it; nothing where Qt's own copy will do.
LongTextCopy* AreaCopy(const QWidget* area, const QTextDocument* document, const QTextCursor& selection)
{
    const AreaGiven* given = GivenOf(document);
    if (!given || !given->Record.Cut || !selection.hasSelection())
        return nullptr;
    const std::optional<int> mark = MarkIn(document);
    if (!mark || *mark < selection.selectionStart() || *mark >= selection.selectionEnd())
        return nullptr;
    auto* copy = new LongTextCopy;
    copy->Source = area;
    copy->Fragment = std::make_shared<const QTextDocumentFragment>(selection.selection());
    copy->MarkAt = *mark - selection.selectionStart();
    copy->Rest = given->Record.TakeRest();
    return copy;
}

// A drop of the area's own selection moved within it keeps the mark it holds;
// every other paste or drop of a copy is the text it carries, inserted as if
// typed: Qt would give plain text the format before the cursor, which may be
// the mark's or a stored line break's.
bool InsertPlain(const QWidget* area, QTextCursor& cursor, const QMimeData* source, bool moving)
{
    const auto* copy = dynamic_cast<const LongTextCopy*>(source);
    if (moving && copy && copy->Source == area && copy->Fragment) {
        cursor.insertFragment(*copy->Fragment);
        return true;
    }
    if (!source || !source->hasText())
        return false;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QTextCharFormat format = cursor.charFormat();
    format.clearProperty(QTextFormat::ObjectType);
    format.clearProperty(kBreakBytes);
    cursor.setCharFormat(format);
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(source->text()));
    cursor.endEditBlock();
    return true;
}

// --- Line fields ---

// Follows a line field's edits, each where Qt makes it, and keeps the
// field's undo history with the mark and rest of each step: each step holds
// what its edit took out and put in, not the whole text, which a long line
// would hold once for every key.
class LineMark : public QObject {
public:
    explicit LineMark(QLineEdit* line) : QObject(line), line_(line)
    {
        // Qt's default limit would cut a long paste without a word, and a
        // field filled to it would take no more typing.
        if (line->maxLength() == LongTextFields::kLineUnits)
            line->setMaxLength(std::numeric_limits<int>::max());
        QObject::connect(line, &QLineEdit::textChanged, this, [this](const QString& now) { Changed(now); });
        // Where the cursor and selection stood when they last moved with the
        // text as told is where the next edit is made, whichever way its
        // event came (a pop-up hands its line some itself); an input method's
        // commit moves them before Qt tells of its text.
        const auto moved = [this] {
            if (setting_ || committing_ || line_->text() != previous_)
                return;
            before_ = Now(Kind::Other);
            // A move away from where the last edit left the cursor ends its
            // undo step, as in Qt, even when the cursor comes back.
            if (!history_.empty() && line_->cursorPosition() != history_[at_].Cursor)
                separated_ = true;
        };
        QObject::connect(line, &QLineEdit::cursorPositionChanged, this, moved);
        QObject::connect(line, &QLineEdit::selectionChanged, this, moved);
        line->installEventFilter(this);
        if (auto* box = qobject_cast<QComboBox*>(line->parentWidget()))
            box->installEventFilter(this);
    }

    static LineMark* Of(const QLineEdit* line)
    {
        return OwnChild<LineMark>(line);
    }

    void Show(QWidget* field, std::shared_ptr<const std::string> text, const LongTextFields::Limits& limits)
    {
        limits_ = limits;
        const std::string_view whole = text ? std::string_view(*text) : std::string_view();
        const std::string_view part = ShownPartOf(whole);
        const bool cut = part.size() < whole.size();
        QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
        if (cut)
            shown += kMarkChar;
        {
            Setting s(setting_);
            if (auto* box = qobject_cast<QComboBox*>(field))
                box->setCurrentText(shown);
            else
                line_->setText(shown);
            line_->setCursorPosition(0);
        }
        given_ = {std::move(text), part.size(), cut, false, nullptr};
        mark_ = cut ? shown.size() - 1 : -1;
        rest_ = nullptr;
        previous_ = line_->text();
        history_.assign(1, Step{{}, {}, 0, mark_, nullptr, 0, 0, 0, false, 0, Kind::Other, false});
        at_ = 0;
        separated_ = false;
        before_ = Now(Kind::Other);
    }

    std::string Text() const
    {
        if (!given_.Edited)
            return std::string(given_.Whole());
        const QString now = line_->text();
        if (mark_ < 0 || mark_ >= now.size() || now.at(mark_) != kMarkChar)
            return now.toStdString();
        return QStringView(now).left(mark_).toUtf8().toStdString() + *Rest()
               + QStringView(now).mid(mark_ + 1).toUtf8().toStdString();
    }

    bool MarkTaken() const { return (given_.Cut && mark_ < 0) || (mark_ >= 0 && rest_ && rest_ != given_.Rest); }

    // Copy or Cut as the keys give them; false when Qt's own will do.
    bool CopySelection(bool cut)
    {
        if (!HoldsMark())
            return false;
        Copy(QClipboard::Clipboard);
        if (cut && !line_->isReadOnly())
            Cut();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return Key(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            before_ = Now(Kind::Other);
            // What the input method replaces beside the cursor goes too.
            if (auto* im = static_cast<QInputMethodEvent*>(event); im->replacementLength() > 0)
                before_.Start = std::min(before_.Start, line_->cursorPosition() + im->replacementStart());
            // Qt moves the cursor past a commit before it tells of the new
            // text, which may look as it did ("…" over the mark).
            committing_ = true;
            QMetaObject::invokeMethod(this, [this] { committing_ = false; }, Qt::QueuedConnection);
            return false;
        case QEvent::MouseButtonRelease:
            KeepSelectionLater();
            return false;
        case QEvent::ContextMenu:
            if (watched != line_)
                return false;
            ContextMenu(static_cast<QContextMenuEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    enum class Kind { Typing, Deleting, Other };
    struct Before {
        int Start = 0, End = 0, Cursor = 0;  // the selection (or the cursor) and the cursor
        Kind What = Kind::Other;
    };
    // One state of the undo history and the edit that led to it.
    struct Step {
        QString Was, Is;  // the text the edit replaced at From, and what it put there
        qsizetype From;
        qsizetype Mark;
        std::shared_ptr<const std::string> Rest;
        qsizetype At, Removed, Added;
        bool Selected;      // the edit replaced a selection
        qsizetype Cursor;   // after the edit
        Kind What;
        bool Joins;         // one undo step with the edit before, as Qt joins typing
    };
    struct Setting {
        explicit Setting(bool& f) : flag(f) { flag = true; }
        ~Setting() { flag = false; }
        bool& flag;
    };
    // About a few hundred states of a long line: older ones are let go.
    static constexpr qsizetype kHistoryUnits = qsizetype{8} << 20;

    std::string_view ShownPartOf(std::string_view text) const
    {
        // Whole where the field lays it out whole, counted in UTF-16 units.
        const auto limit = static_cast<std::size_t>(std::clamp(line_->maxLength(), 0, limits_.LineUnits));
        if (text.size() <= limit)
            return text;
        if (const std::string_view part = ShownPart(text, limit); part.size() == text.size()
            && static_cast<std::size_t>(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())).size()) <= limit)
            return text;
        return ShownPart(text, std::min(limits_.LineChars, limit / 2));
    }

    std::shared_ptr<const std::string> Rest() const { return rest_ ? rest_ : given_.TakeRest(); }

    Before Now(Kind kind) const
    {
        if (line_->hasSelectedText())
            return {line_->selectionStart(), line_->selectionEnd(), line_->cursorPosition(), kind};
        return {line_->cursorPosition(), line_->cursorPosition(), line_->cursorPosition(), kind};
    }

    bool HoldsMark() const
    {
        return mark_ >= 0 && line_->hasSelectedText() && mark_ >= line_->selectionStart() && mark_ < line_->selectionEnd();
    }

    bool Key(QKeyEvent* key)
    {
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            if (!line_->isReadOnly())
                (key->matches(QKeySequence::Undo) ? Undo() : Redo());
            key->accept();
            return true;
        }
        if ((key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut))
            && CopySelection(key->matches(QKeySequence::Cut))) {
            key->accept();
            return true;
        }
        // Ctrl+K and Ctrl+U copy what they delete, as a cut would.
        const bool toEnd = key->matches(QKeySequence::DeleteEndOfLine);
        const bool wholeLine = key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_U;
        if ((toEnd || wholeLine) && !line_->isReadOnly() && mark_ >= 0) {
            const int from = wholeLine ? 0 : line_->cursorPosition();
            if (mark_ >= from) {
                line_->setSelection(from, static_cast<int>(line_->text().size()) - from);
                before_ = Now(Kind::Other);
                CopySelection(true);
                key->accept();
                return true;
            }
        }
        before_ = Now(Kind::Other);
        // Typing and deleting join the undo step before them, as in Qt.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete))
            before_.What = Kind::Deleting;
        else if (plain && !key->text().isEmpty() && key->text().at(0).isPrint())
            before_.What = Kind::Typing;
        else
            before_.What = Kind::Other;
        KeepSelectionLater();
        return false;
    }

    void Cut() { line_->del(); }

    LongTextCopy* CopyOfSelection() const
    {
        auto* copy = new LongTextCopy;
        copy->Source = line_;
        const QString now = line_->text();
        copy->Before = now.mid(line_->selectionStart(), mark_ - line_->selectionStart());
        copy->After = now.mid(mark_ + 1, line_->selectionEnd() - mark_ - 1);
        copy->Rest = Rest();
        return copy;
    }

    void Copy(QClipboard::Mode mode)
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(CopyOfSelection(), mode);
    }

    // X11's selection takes what is selected as a copy would, once the field
    // has given it the selection as it shows it.
    void KeepSelectionLater()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard || !clipboard->supportsSelection())
            return;
        QMetaObject::invokeMethod(this, [this] {
            if (HoldsMark())
                Copy(QClipboard::Selection);
        }, Qt::QueuedConnection);
    }

    void ContextMenu(QContextMenuEvent* event)
    {
        std::unique_ptr<QMenu> menu(line_->createStandardContextMenu());
        const bool holds = HoldsMark();
        // The menu's items by their captions in the language Qt gave them.
        for (QAction* action : menu->actions()) {
            const QString name = action->text().section(u'\t', 0, 0);
            const auto take = [action](auto&& run) {
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                QObject::connect(action, &QAction::triggered, action, run);
            };
            const bool editable = !line_->isReadOnly();
            if (name == QLineEdit::tr("&Undo")) {
                take([this] { Undo(); });
                action->setEnabled(editable && at_ > 0);
            } else if (name == QLineEdit::tr("&Redo")) {
                take([this] { Redo(); });
                action->setEnabled(editable && at_ + 1 < history_.size());
            } else if (holds && name == QLineEdit::tr("&Copy")) {
                take([this] { Copy(QClipboard::Clipboard); });
            } else if (holds && name == QLineEdit::tr("Cu&t")) {
                take([this] {
                    Copy(QClipboard::Clipboard);
                    Cut();
                });
            }
        }
        menu->exec(event->globalPos());
    }

    void Changed(const QString& now)
    {
        if (setting_)
            return;
        committing_ = false;
        if (!given_.Edited) {
            given_.Edited = true;
            if (given_.Cut)
                rest_ = given_.TakeRest();
        }
        // Qt makes each edit of a line field at the selection or the cursor it
        // had: what stood from there is replaced, and the cursor ends after
        // what came in (a deletion leaves it where the text went).
        const qsizetype cursor = line_->cursorPosition();
        qsizetype at = std::min<qsizetype>(before_.Start, cursor);
        qsizetype added = cursor - at;
        qsizetype removed = added - (now.size() - previous_.size());
        const bool found = at >= 0 && added >= 0 && removed >= 0 && at + removed <= previous_.size()
                           && QStringView(now).left(at) == QStringView(previous_).left(at)
                           && QStringView(now).mid(at + added) == QStringView(previous_).mid(at + removed);
        if (!found) {
            // Not an edit at the cursor: a new text.
            at = 0;
            removed = previous_.size();
            added = now.size();
        }
        if (mark_ >= at + removed)
            mark_ += added - removed;
        else if (mark_ >= at)
            mark_ = -1;
        const QString old = std::exchange(previous_, now);
        const Kind kind = found ? before_.What : Kind::Other;
        const Step& last = history_[at_];
        const bool moved = separated_ || before_.Cursor != last.Cursor;
        separated_ = false;
        const bool joins = found && !moved && kind == last.What
                           && ((kind == Kind::Typing && removed == 0 && at == last.At + last.Added)
                               || (kind == Kind::Deleting && added == 0 && last.Added == 0
                                   && (at + removed == last.At || at == last.At)));
        Step step{old.mid(at, removed), now.mid(at, added), at, mark_, rest_, at, removed, added,
                  before_.Start != before_.End, cursor, kind, joins};
        before_ = Now(Kind::Other);
        // A paste past what the field shows whole, longer than the start such
        // a field shows, is shown as any long text is, in the same step.
        if (now.size() > limits_.LineUnits && added > static_cast<qsizetype>(limits_.LineChars))
            ShowLong(step, old);
        Push(std::move(step));
    }

    void ShowLong(Step& step, const QString& old)
    {
        auto whole = std::make_shared<const std::string>(Text());
        const std::string_view part = ShownPartOf(*whole);
        QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
        shown += kMarkChar;
        {
            Setting s(setting_);
            line_->setText(shown);
            line_->setCursorPosition(0);
        }
        mark_ = shown.size() - 1;
        rest_ = std::make_shared<const std::string>(whole->substr(part.size()));
        previous_ = shown;
        step.From = 0;
        step.Was = old;
        step.Is = shown;
        step.Mark = mark_;
        step.Rest = rest_;
        step.Cursor = 0;
        step.Joins = false;
        before_ = Now(Kind::Other);
    }

    void Push(Step step)
    {
        history_.resize(at_ + 1);
        history_.push_back(std::move(step));
        at_ = history_.size() - 1;
        qsizetype units = 0;
        for (const Step& s : history_)
            units += s.Was.size() + s.Is.size();
        std::size_t drop = 0;
        while (units > kHistoryUnits && drop + 1 < at_) {
            ++drop;
            units -= history_[drop].Was.size() + history_[drop].Is.size();
        }
        if (drop > 0) {
            history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(drop));
            at_ -= drop;
            // The first state kept is where Undo stops: its edit is not needed.
            Step& first = history_.front();
            first.Was.clear();
            first.Is.clear();
            first.Joins = false;
        }
    }

    void Restore(const QString& text, const Step& s)
    {
        {
            Setting set(setting_);
            line_->setText(text);
        }
        mark_ = s.Mark;
        rest_ = s.Rest;
        previous_ = text;
    }

    void Undo()
    {
        std::size_t first = at_;
        while (first > 0 && history_[first].Joins)
            --first;
        if (first == 0)
            return;
        const Step& undone = history_[first];
        QString text = line_->text();
        for (std::size_t i = at_ + 1; i-- > first;)
            text.replace(history_[i].From, history_[i].Is.size(), history_[i].Was);
        Restore(text, history_[first - 1]);
        if (undone.Selected)
            line_->setSelection(static_cast<int>(undone.At), static_cast<int>(undone.Removed));
        else
            line_->setCursorPosition(static_cast<int>(undone.At + undone.Removed));
        at_ = first - 1;
        history_[at_].Cursor = line_->cursorPosition();
        before_ = Now(Kind::Other);
    }

    void Redo()
    {
        std::size_t last = at_ + 1;
        if (last >= history_.size())
            return;
        while (last + 1 < history_.size() && history_[last + 1].Joins)
            ++last;
        QString text = line_->text();
        for (std::size_t i = at_ + 1; i <= last; ++i)
            text.replace(history_[i].From, history_[i].Was.size(), history_[i].Is);
        Restore(text, history_[last]);
        line_->setCursorPosition(static_cast<int>(history_[last].Cursor));
        at_ = last;
        before_ = Now(Kind::Other);
    }

    QLineEdit* line_;
    LongTextFields::Limits limits_;
    Given given_;
    qsizetype mark_ = -1;  // where the mark stands; -1 once gone
    std::shared_ptr<const std::string> rest_;  // what the mark stands for now
    QString previous_;
    Before before_;  // the selection and cursor before the next edit, and its kind
    bool setting_ = false;
    bool committing_ = false;  // an input method's commit, until its text is told
    bool separated_ = false;   // the cursor moved since the last edit
    std::vector<Step> history_;
    std::size_t at_ = 0;
};

} // namespace

// --- The copy ---

QStringList LongTextCopy::formats() const { return {QStringLiteral("text/plain")}; }

bool LongTextCopy::hasFormat(const QString& mimeType) const { return mimeType == QLatin1String("text/plain"); }

QVariant LongTextCopy::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (!hasFormat(mimeType))
        return QMimeData::retrieveData(mimeType, type);
    if (!made_) {
        const QString rest = Rest ? QString::fromUtf8(Rest->data(), static_cast<qsizetype>(Rest->size())) : QString();
        if (Fragment) {
            // A text area's plain text has the selection's characters one for one.
            const QString plain = Fragment->toPlainText();
            text_ = MarkAt < plain.size() ? plain.left(MarkAt) + rest + plain.mid(MarkAt + 1) : plain;
        } else {
            text_ = Before + rest + After;
        }
        made_ = true;
    }
    return text_;
}

// --- The text areas ---

template <class Base>
QMimeData* LongTextArea<Base>::createMimeDataFromSelection() const
{
    if (LongTextCopy* copy = AreaCopy(this, this->document(), this->textCursor()))
        return copy;
    return Base::createMimeDataFromSelection();
}

template <class Base>
void LongTextArea<Base>::insertFromMimeData(const QMimeData* source)
{
    // Rich text keeps formats of its own, none of them ours.
    const bool rich = source && (source->hasHtml() || source->hasFormat(QStringLiteral("application/x-qrichtext")));
    if constexpr (std::is_same_v<Base, QTextEdit>)
        if (rich && this->acceptRichText()) {
            Base::insertFromMimeData(source);
            return;
        }
    QTextCursor cursor = this->textCursor();
    if (InsertPlain(this, cursor, source, movingWithin_)) {
        this->setTextCursor(cursor);
        this->ensureCursorVisible();
    } else {
        Base::insertFromMimeData(source);
    }
}

template <class Base>
void LongTextArea<Base>::dropEvent(QDropEvent* e)
{
    movingWithin_ = (e->source() == this->viewport() || e->source() == this) && e->dropAction() == Qt::MoveAction;
    Base::dropEvent(e);
    movingWithin_ = false;
}

template <class Base>
void LongTextArea<Base>::mouseMoveEvent(QMouseEvent* e)
{
    // A drag that left the area at once took the button's release for its
    // drop, and the area's scrolling timer goes on giving it moves with the
    // button held, which would start the same drag again. The button is up:
    // end the area's press as a release would have.
    if ((e->buttons() & Qt::LeftButton) && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->scenePosition(), e->globalPosition(),
                            Qt::LeftButton, Qt::NoButton, e->modifiers());
        Base::mouseReleaseEvent(&release);
        return;
    }
    Base::mouseMoveEvent(e);
}

template <class Base>
void LongTextArea<Base>::focusInEvent(QFocusEvent* e)
{
    Base::focusInEvent(e);
    // Qt lets go of a line's layout data after each drawing and builds it
    // again for the next, over the whole paragraph: for a paragraph of a
    // million characters each blink of the cursor would cost that. The data
    // a drawing or the cursor builds is kept instead.
    for (QTextBlock b = this->document()->begin(); b.isValid(); b = b.next())
        if (b.length() > kLongBlock && b.layout())
            b.layout()->setCacheEnabled(true);
}

template class LongTextArea<QTextEdit>;
template class LongTextArea<QPlainTextEdit>;

#include "LongTextFields.moc"

// --- The fields ---

QString LongTextFields::Mark() { return QString(kMarkChar); }

QString LongTextFields::MarkOf(const QWidget* field)
{
    return QString(DocumentOf(field) ? kAreaMarkChar : kMarkChar);
}

void LongTextFields::Show(QWidget* field, std::shared_ptr<const std::string> text)
{
    if (QLineEdit* line = LineOf(field)) {
        LineMark* mark = LineMark::Of(line);
        if (!mark)
            mark = new LineMark(line);
        mark->Show(field, std::move(text), limits_);
    } else if (auto* area = qobject_cast<QTextEdit*>(field)) {
        ShowInArea(area, std::move(text), limits_.AreaChars);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        ShowInArea(plain, std::move(text), limits_.AreaChars);
    }
}

void LongTextFields::Show(QWidget* field, std::string text)
{
    Show(field, std::make_shared<const std::string>(std::move(text)));
}

std::string LongTextFields::Text(const QWidget* field) const
{
    if (const QLineEdit* line = LineOf(field))
        if (const LineMark* mark = LineMark::Of(line))
            return mark->Text();
    if (const QTextDocument* document = DocumentOf(field))
        return AreaText(document);
    if (const QLineEdit* line = LineOf(field))
        return line->text().toStdString();
    return {};
}

void LongTextFields::CopyFromLine(QLineEdit* line, bool cut)
{
    LineMark* mark = LineMark::Of(line);
    if (mark && mark->CopySelection(cut))
        return;
    if (cut)
        line->cut();
    else
        line->copy();
}

bool LongTextFields::MarkTaken(const QWidget* field) const
{
    if (const QLineEdit* line = LineOf(field)) {
        const LineMark* mark = LineMark::Of(line);
        return mark && mark->MarkTaken();
    }
    const QTextDocument* document = DocumentOf(field);
    const AreaGiven* given = GivenOf(document);
    return given && given->Record.Cut && !MarkIn(document);
}
