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
#include <QStyle>
#include <QStyleOptionFrame>
#include <QResizeEvent>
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

// A mark a long paste made carries the rest it stands for in its format, so
// that Qt's undo brings back each mark with its own rest.
using RestOfMark = std::shared_ptr<const std::string>;
Q_DECLARE_METATYPE(RestOfMark)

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
constexpr int kMarkRest = QTextFormat::UserProperty + 0x4c55;
// A line field holds each line break of its text as an object character of
// the stored break's type, drawn as a space, so that the line stays one.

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
            if (!Showing)
                Edited();
        });
    }
    // Also within an edit block, which tells of its changes at its end.
    void Edited()
    {
        if (!Record.Edited) {
            Record.Edited = true;
            if (Record.Cut)
                Record.TakeRest();
        }
    }
    Given Record;
    bool Showing = false;
    LongTextFields::Limits Limits;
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
        document->documentLayout()->registerHandler(kStoredBreak, this);
    }
    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        const QFontMetricsF metrics(FontOf(document, format));
        const bool space = format.objectType() == kStoredBreak;
        return {metrics.horizontalAdvance(space ? QChar(u' ') : kMarkChar), metrics.ascent()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int, const QTextFormat& format) override
    {
        if (format.objectType() == kStoredBreak)
            return;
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

bool IsLine(const QWidget* field) { return qobject_cast<const LineTextField*>(field) != nullptr; }

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; }

// Puts `text` into a line field as one line: each line break (CR LF as one)
// an object character that holds it.
void InsertLine(QTextCursor& c, const QString& text, const QTextCharFormat& format)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text.at(i)))
            continue;
        c.insertText(text.mid(from, i - from), format);
        const bool crlf = text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        QTextCharFormat held = format;
        held.setObjectType(kStoredBreak);
        held.setProperty(kBreakBytes, text.mid(i, crlf ? 2 : 1));
        c.insertText(QString(kAreaMarkChar), held);
        i += crlf ? 1 : 0;
        from = i + 1;
    }
    c.insertText(text.mid(from), format);
}

// What of [from, to) a line field's document holds, its line breaks as
// held; the mark stays its character.
QString LinePlain(const QTextDocument* document, int from, int to)
{
    QString text;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b != document->begin() && b.position() - 1 >= from && b.position() - 1 < to)
            text += u'\n';
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int start = std::max(from, f.position());
            const int end = std::min(to, f.position() + f.length());
            if (start >= end)
                continue;
            if (f.charFormat().objectType() == kStoredBreak)
                text += f.charFormat().stringProperty(kBreakBytes).repeated(end - start);
            else
                text += f.text().mid(start - f.position(), end - start);
        }
    }
    return text;
}

// The start of `text` a line field shows: whole where it is at most `limit`
// UTF-16 units.
std::string_view LinePart(std::string_view text, int limit, std::size_t chars)
{
    const auto units = static_cast<std::size_t>(std::max(limit, 0));
    if (text.size() <= units)
        return text;
    if (const std::string_view part = ShownPart(text, units); part.size() == text.size()
        && static_cast<std::size_t>(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())).size()) <= units)
        return text;
    return ShownPart(text, std::min(chars, units / 2));
}

// The rest a mark stands for: its own if a long paste made it, otherwise the
// rest of the text the field was shown with.
std::shared_ptr<const std::string> RestOf(const QTextFormat& mark, const Given& given)
{
    const QVariant held = mark.property(kMarkRest);
    return held.isValid() ? held.value<RestOfMark>() : given.TakeRest();
}

QTextCharFormat PlainFormat(QTextCharFormat format)
{
    format.clearProperty(QTextFormat::ObjectType);
    format.clearProperty(kBreakBytes);
    format.clearProperty(kMarkRest);
    return format;
}

// Puts the start of `whole` and the mark standing for the rest at `c`.
void InsertShown(QTextCursor& c, const QString& shown, bool line, const QTextCharFormat& format,
                 std::shared_ptr<const std::string> ownRest)
{
    const bool cut = shown.endsWith(kAreaMarkChar);
    const qsizetype end = cut ? shown.size() - 1 : shown.size();
    if (line) {
        InsertLine(c, shown.left(end), format);
    } else {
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
    }
    if (cut) {
        QTextCharFormat mark = format;
        mark.setObjectType(kMarkObject);
        if (ownRest)
            mark.setProperty(kMarkRest, QVariant::fromValue(RestOfMark(std::move(ownRest))));
        c.insertText(QString(kAreaMarkChar), mark);
    }
}

template <class Area>
void ShowInArea(Area* area, std::shared_ptr<const std::string> text, const LongTextFields::Limits& limits)
{
    QTextDocument* document = area->document();
    const bool line = IsLine(area);
    AreaGiven* given = GivenOf(document);
    if (!given) {
        given = new AreaGiven(document);
        new MarkGlyph(document);
        if (!line)
            WrapInserted(area);
    }
    given->Limits = limits;
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    const std::string_view part = line ? LinePart(whole, limits.LineUnits, limits.LineChars) : ShownPart(whole, limits.AreaChars);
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
    const QTextCharFormat format = PlainFormat(area->currentCharFormat());
    area->setCurrentCharFormat(format);
    // Not the old text laid out again first.
    area->clear();
    if (const QTextOption::WrapMode wrap = WrapFor(shown); !line && area->wordWrapMode() != wrap)
        area->setWordWrapMode(wrap);
    // One edit, laid out once, with the stored line breaks and the mark in
    // their formats: formats set afterwards would be laid out again. Part of
    // the text as shown, not an edit to take back.
    document->setUndoRedoEnabled(false);
    QTextCursor c(document);
    c.beginEditBlock();
    InsertShown(c, shown, line, format, nullptr);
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
    bool restWritten = false;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b != document->begin()) {
            // The separator before this block carries the format of the break.
            const QTextCharFormat f = b.charFormat();
            text += f.objectType() == kStoredBreak ? f.stringProperty(kBreakBytes).toStdString() : std::string("\n");
        }
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString s = f.text();
            const QTextCharFormat format = f.charFormat();
            // A line field's line break, held by an object character.
            if (format.objectType() == kStoredBreak) {
                text += format.stringProperty(kBreakBytes).repeated(s.size()).toStdString();
                continue;
            }
            const qsizetype at = restWritten || format.objectType() != kMarkObject ? -1 : s.indexOf(kAreaMarkChar);
            if (at < 0) {
                text += s.toStdString();
                continue;
            }
            text += QStringView(s).left(at).toUtf8().toStdString();
            text += *RestOf(format, g);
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
    if (!given || !selection.hasSelection())
        return nullptr;
    const std::optional<int> mark = MarkIn(document);
    const bool holds = mark && *mark >= selection.selectionStart() && *mark < selection.selectionEnd();
    // A line field's line breaks are objects Qt's copy would give as such.
    const bool line = IsLine(area);
    if (!holds && !line)
        return nullptr;
    auto* copy = new LongTextCopy;
    copy->Source = area;
    copy->Fragment = std::make_shared<const QTextDocumentFragment>(selection.selection());
    if (holds) {
        QTextCursor at(const_cast<QTextDocument*>(document));
        at.setPosition(*mark + 1);
        copy->Rest = RestOf(at.charFormat(), given->Record);
        copy->MarkAt = *mark - selection.selectionStart();
    }
    if (line) {
        copy->FromLine = true;
        const int end = selection.selectionEnd();
        copy->Before = LinePlain(document, selection.selectionStart(), holds ? *mark : end);
        if (holds)
            copy->After = LinePlain(document, *mark + 1, end);
    }
    return copy;
}

// A drop of the area's own selection moved within it keeps the mark it holds;
// every other paste or drop of a copy is the text it carries, inserted as if
// typed: Qt would give plain text the format before the cursor, which may be
// the mark's or a stored line break's. A line field shows a paste past what
// it shows whole as any long text, in the same step of undo.
bool InsertPlain(const QWidget* area, QTextCursor& cursor, const QMimeData* source, bool moving)
{
    const auto* copy = dynamic_cast<const LongTextCopy*>(source);
    if (moving && copy && copy->Source == area && copy->Fragment) {
        cursor.insertFragment(*copy->Fragment);
        return true;
    }
    if (!source || !source->hasText())
        return false;
    const QString text = source->text();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat format = PlainFormat(cursor.charFormat());
    cursor.setCharFormat(format);
    if (!IsLine(area)) {
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
        cursor.endEditBlock();
        return true;
    }
    InsertLine(cursor, text, format);
    QTextDocument* document = cursor.document();
    AreaGiven* given = GivenOf(document);
    const LongTextFields::Limits limits = given ? given->Limits : LongTextFields::Limits{};
    if (document->characterCount() - 1 > limits.LineUnits && static_cast<std::size_t>(text.size()) > limits.LineChars) {
        if (given)
            given->Edited();
        const std::string whole = AreaText(document);
        const std::string_view part = LinePart(whole, limits.LineUnits, limits.LineChars);
        QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
        std::shared_ptr<const std::string> rest;
        if (part.size() < whole.size()) {
            shown += kAreaMarkChar;
            rest = std::make_shared<const std::string>(whole.substr(part.size()));
        }
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        InsertShown(cursor, shown, true, format, std::move(rest));
        cursor.setPosition(0);
    }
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
        return LinePart(text, std::clamp(line_->maxLength(), 0, limits_.LineUnits), limits_.LineChars);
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
        if (FromLine) {
            text_ = Before + (Rest ? rest : QString()) + After;
        } else if (Fragment) {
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
        ShowInArea(area, std::move(text), limits_);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        ShowInArea(plain, std::move(text), limits_);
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
    if (!given)
        return false;
    const std::optional<int> mark = MarkIn(document);
    if (!mark)
        return given->Record.Cut;
    QTextCursor at(const_cast<QTextDocument*>(document));
    at.setPosition(*mark + 1);
    return at.charFormat().property(kMarkRest).isValid();
}

// --- The one-line field ---

LineTextField::LineTextField(QWidget* parent) : LongPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The style draws the frame a line field has; the text sits inside it.
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(0);
    FitLine();
    const auto moved = [this] {
        if (!editing_)
            separated_ = true;
    };
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, moved);
    connect(this, &QPlainTextEdit::selectionChanged, this, moved);
    connect(document(), &QTextDocument::contentsChange, this, [this](int at, int, int added) { changeEnd_ = at + added; });
}

QString LineTextField::text() const { return LinePlain(document(), 0, document()->characterCount() - 1); }

void LineTextField::setText(const QString& text)
{
    const AreaGiven* given = GivenOf(document());
    LongTextFields::Limits whole = given ? given->Limits : LongTextFields::Limits{};
    whole.LineUnits = std::numeric_limits<int>::max();
    ShowInArea(this, std::make_shared<const std::string>(text.toStdString()), whole);
}

int LineTextField::cursorPosition() const { return textCursor().position(); }

void LineTextField::setCursorPosition(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

void LineTextField::insert(const QString& text)
{
    QMimeData pasted;
    pasted.setText(text);
    insertFromMimeData(&pasted);
}

bool LineTextField::hasSelectedText() const { return textCursor().hasSelection(); }

QString LineTextField::selectedText() const
{
    const QTextCursor c = textCursor();
    return LinePlain(document(), c.selectionStart(), c.selectionEnd());
}

void LineTextField::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

namespace {

QStyleOptionFrame LineFrameOption(const QWidget* field, bool readOnly)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (readOnly)
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// A line field's margins inside its frame, as Qt's own has them.
constexpr int kLineMarginX = 2;
constexpr int kLineMarginY = 1;

} // namespace

QSize LineTextField::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const QStyleOptionFrame option = LineFrameOption(this, isReadOnly());
    // The style adds the frame.
    const QSize inner(metrics.horizontalAdvance(u'x') * 17 + 2 * kLineMarginX, std::max(metrics.height(), 14) + 2 * kLineMarginY);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, this);
}

QSize LineTextField::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const QStyleOptionFrame option = LineFrameOption(this, isReadOnly());
    const QSize inner(metrics.maxWidth() + 2 * kLineMarginX, metrics.height() + 2 * kLineMarginY);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, this);
}

bool LineTextField::event(QEvent* e)
{
    // The frame of a line field, not of a text area.
    if (e->type() == QEvent::Paint) {
        QPainter painter(this);
        const QStyleOptionFrame option = LineFrameOption(this, isReadOnly());
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        return true;
    }
    return LongPlainTextEdit::event(e);
}

void LineTextField::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Not a line break: on to the window's default button.
        emit returnPressed();
        e->ignore();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!(modifiers & ~Qt::ShiftModifier)) {
            e->ignore();
            return;
        }
        break;
    default:
        break;
    }
    // Where the keys of X11 desktops apply, Ctrl+K copies and deletes to the
    // end and Ctrl+U the whole line, as in a QLineEdit.
    const bool toEnd = e->matches(QKeySequence::DeleteEndOfLine);
    const bool whole = e->key() == Qt::Key_U && modifiers == Qt::ControlModifier
                       && QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_K));
    if (toEnd || whole) {
        if (!isReadOnly()) {
            QTextCursor c = textCursor();
            if (whole)
                c.movePosition(QTextCursor::Start);
            else
                c.setPosition(c.position());
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            setTextCursor(c);
            cut();
        }
        e->accept();
        return;
    }
    // Undo and Redo leave the cursor after what they brought back or at
    // what they took away, as in a QLineEdit.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        changeEnd_ = -1;
        LongPlainTextEdit::keyPressEvent(e);
        if (changeEnd_ >= 0)
            setCursorPosition(changeEnd_);
        return;
    }
    // Typing and deleting join the undo step of the same kind before them
    // until the cursor moves, even back to where it was; Qt's document would
    // join any typing next to the last.
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int kind = !plain || isReadOnly()                                      ? 0
                     : e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ? 2
                     : !e->text().isEmpty() && e->text().at(0).isPrint()           ? 1
                                                                                   : 0;
    if (kind == 0) {
        LongPlainTextEdit::keyPressEvent(e);
        return;
    }
    QTextCursor block(document());
    if (separated_ || document()->revision() != revision_ || kind != lastKind_)
        block.beginEditBlock();
    else
        block.joinPreviousEditBlock();
    editing_ = true;
    LongPlainTextEdit::keyPressEvent(e);
    editing_ = false;
    block.endEditBlock();
    separated_ = false;
    lastKind_ = kind;
    revision_ = document()->revision();
}

void LineTextField::resizeEvent(QResizeEvent* e)
{
    LongPlainTextEdit::resizeEvent(e);
    FitLine();
}

void LineTextField::FitLine()
{
    // The line centred in the frame, as a line field sets it.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int line = QFontMetrics(font()).height();
    const int room = height() - 2 * frame - 2 * kLineMarginY - line;
    const int top = frame + kLineMarginY + std::max(room, 0) / 2;
    const int bottom = std::max(height() - top - line, 0);
    const int side = frame + kLineMarginX;
    if (viewportMargins() != QMargins(side, top, side, bottom))
        setViewportMargins(side, top, side, bottom);
}
