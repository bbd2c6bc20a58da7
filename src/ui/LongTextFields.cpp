#include "ui/LongTextFields.h"

#include "ui/LineFieldAccess.h"
#include "ui/ShownText.h"
#include "ui/TextPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QResizeEvent>
#include <QScrollBar>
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
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
// Where a long paste goes while the text it makes is put together.
constexpr int kPasteAt = QTextFormat::UserObject + 0x4c56;
// A line field holds each line break of its text as an object character of
// the stored break's type, drawn as a space, so that the line stays one.

const QChar kMarkChar(0x2026);
const QChar kAreaMarkChar(QChar::ObjectReplacementCharacter);

QTextDocument* DocumentOf(const QWidget* field)
{
    if (auto* popup = qobject_cast<const LineTextPopup*>(field))
        return popup->Field()->document();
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
    // A copy of a short text as it was shown: the record's source may be the
    // stored string itself, changed in place since.
    static constexpr std::size_t kKeptBytes = 4096;
    std::string Shown;
    bool ShownKept = false;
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

bool SameLimits(const LongTextFields::Limits& a, const LongTextFields::Limits& b)
{
    return a.AreaChars == b.AreaChars && a.LineUnits == b.LineUnits && a.LineChars == b.LineChars && a.PasteChars == b.PasteChars;
}

std::string AreaText(const QTextDocument* document, std::string_view pasted = {});

template <class Area>
void ShowInArea(Area* area, std::shared_ptr<const std::string> text, const LongTextFields::Limits& limits, bool again = false)
{
    QTextDocument* document = area->document();
    const bool line = IsLine(area);
    AreaGiven* given = GivenOf(document);
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    // The record shown anew after an edit of this field was written: the
    // field stands for the text already, and laying it out again would take
    // away the undo of that edit and of its neighbours'.
    if (again && given && given->Record.Edited && SameLimits(given->Limits, limits) && AreaText(document) == whole)
        return;
    // The text it shows already, untouched since and at the same limits (a
    // selection's empty fields, mostly): laying it out again would show the
    // same, so only the cursor and the view go back to its start.
    if (given && !given->Record.Edited && SameLimits(given->Limits, limits)
        && given->ShownKept && given->Shown == whole && !document->isUndoAvailable() && !document->isRedoAvailable()) {
        if (area->textCursor().position() != 0 || area->textCursor().hasSelection())
            area->setTextCursor(QTextCursor(document));
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
        given->Record = {std::move(text), given->Record.ShownBytes, given->Record.Cut, false, nullptr};
        return;
    }
    if (!given) {
        given = new AreaGiven(document);
        new MarkGlyph(document);
        if (!line)
            WrapInserted(area);
    }
    given->Limits = limits;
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
    // Not the old text laid out again first. An empty field with nothing to
    // undo has nothing to clear: clearing builds its document anew.
    // A short text is taken out in the same edit that puts the new one in,
    // which is laid out once; clearing builds the document anew.
    const bool blank = document->isEmpty() && !document->isUndoAvailable() && !document->isRedoAvailable();
    const QTextOption::WrapMode wrap = WrapFor(shown);
    const bool rewrap = !line && area->wordWrapMode() != wrap;
    const bool replace = !blank && !rewrap && document->characterCount() <= static_cast<int>(AreaGiven::kKeptBytes);
    if (!blank && !replace)
        area->clear();
    if (rewrap)
        area->setWordWrapMode(wrap);
    // One edit, laid out once, with the stored line breaks and the mark in
    // their formats: formats set afterwards would be laid out again. Part of
    // the text as shown, not an edit to take back.
    if (!shown.isEmpty() || replace) {
        document->setUndoRedoEnabled(false);
        QTextCursor c(document);
        c.beginEditBlock();
        if (replace) {
            c.select(QTextCursor::Document);
            c.removeSelectedText();
            c.setBlockFormat(QTextBlockFormat());
            c.setBlockCharFormat(format);
        }
        InsertShown(c, shown, line, format, nullptr);
        c.endEditBlock();
        document->setUndoRedoEnabled(true);
    }
    if (!blank || !shown.isEmpty() || area->textCursor().position() != 0 || area->textCursor().hasSelection())
        area->setTextCursor(QTextCursor(document));
    given->ShownKept = whole.size() <= AreaGiven::kKeptBytes;
    if (given->ShownKept)
        given->Shown.assign(whole);
    else
        given->Shown.clear();
    given->Record = {std::move(text), part.size(), cut, false, nullptr};
}

// `pasted`: the text that the place of a paste stands for.
std::string AreaText(const QTextDocument* document, std::string_view pasted)
{
    const AreaGiven* given = GivenOf(document);
    if (!given)
        return document->toPlainText().toStdString();
    const Given& g = given->Record;
    if (!g.Edited)
        return std::string(g.Whole());
    std::string text;
    if (!pasted.empty())
        text.reserve(pasted.size() + 3 * static_cast<std::size_t>(document->characterCount()));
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
            if (format.objectType() == kPasteAt) {
                text += pasted;
                continue;
            }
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

// A rich text area lays out what an edit inserted paragraph by paragraph,
// each time looking again for where the next one goes: a paste of many lines
// took time growing with their square. An edit of many lines is laid out as
// a document is once set: once, the part in view first.
class OneLayout {
public:
    static constexpr qsizetype kManyLines = 256;
    OneLayout(QTextDocument* document, qsizetype lines) : OneLayout(document, lines > kManyLines) {}
    OneLayout(QTextDocument* document, bool many)
        : document_(many && !qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()) ? document : nullptr)
    {
        if (!document_)
            return;
        page_ = document_->pageSize();
        // A document without a page size is not laid out.
        document_->setPageSize(QSizeF(0, 0));
    }
    ~OneLayout()
    {
        if (document_)
            document_->setPageSize(page_);
    }
    OneLayout(const OneLayout&) = delete;
    OneLayout& operator=(const OneLayout&) = delete;

private:
    QTextDocument* document_;
    QSizeF page_;
};

// The characters a document holds once `units` are pasted over the
// cursor's selection.
std::size_t HeldAfterPaste(const QTextCursor& cursor, std::size_t units)
{
    return static_cast<std::size_t>(cursor.document()->characterCount() - 1
                                    - (cursor.selectionEnd() - cursor.selectionStart())) + units;
}

// Starts the one edit of a paste at `cursor`: its selection taken out, the
// format it inserts in without our properties.
QTextCharFormat BeginPaste(QTextCursor& cursor)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat format = PlainFormat(cursor.charFormat());
    cursor.setCharFormat(format);
    return format;
}

// The text of a field of ours with `pasted` at the cursor, made as one UTF-8
// string: the field's own copy, whose end becomes the rest of its mark.
std::string PastedText(QTextCursor& cursor, const QTextCharFormat& format, AreaGiven* given, std::string_view pasted)
{
    QTextCharFormat at = format;
    at.setObjectType(kPasteAt);
    cursor.insertText(QString(kAreaMarkChar), at);
    given->Edited();
    return AreaText(cursor.document(), pasted);
}

// Ends a paste's edit begun by BeginPaste that takes the field past what it
// shows whole: its text `whole` shown from its start, with the mark standing
// for the rest, which is held as the end of `whole` itself.
void ShowLongPaste(QTextCursor& cursor, bool line, const LongTextFields::Limits& limits, const QTextCharFormat& format,
                   std::string whole)
{
    const std::string_view part = line ? LinePart(whole, limits.LineUnits, limits.LineChars) : ShownPart(whole, limits.AreaChars);
    QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    std::shared_ptr<std::string> rest;
    if (part.size() < whole.size()) {
        shown += kAreaMarkChar;
        const std::size_t shownBytes = part.size();
        rest = std::make_shared<std::string>(std::move(whole));
        rest->erase(0, shownBytes);
    }
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    if (!line) {
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(format);
    }
    const OneLayout once(cursor.document(), !line && shown.count(u'\n') > OneLayout::kManyLines);
    InsertShown(cursor, shown, line, format, std::move(rest));
    cursor.setPosition(0);
    cursor.endEditBlock();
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
    QTextDocument* document = cursor.document();
    const bool line = IsLine(area);
    AreaGiven* given = GivenOf(document);
    const LongTextFields::Limits limits = given ? given->Limits : LongTextFields::Limits{};
    // What the field holds once the text is in: a line field holds CR LF as one.
    const qsizetype held = static_cast<qsizetype>(HeldAfterPaste(cursor, static_cast<std::size_t>(text.size())))
                           - (line ? text.count(QStringLiteral("\r\n")) : 0);
    const bool longLine = line && held > limits.LineUnits && static_cast<std::size_t>(text.size()) > limits.LineChars;
    // Laid out whole, a text area past that many characters costs many times
    // their size and, past the height a layout can measure, is never done.
    const bool longArea = !line && given && static_cast<std::size_t>(held) > limits.PasteChars;
    const QTextCharFormat format = BeginPaste(cursor);
    if (longLine || longArea) {
        // Shown from its start as a long text is, the paste never put in whole.
        if (given) {
            ShowLongPaste(cursor, line, limits, format, PastedText(cursor, format, given, text.toStdString()));
        } else {
            InsertLine(cursor, text, format);
            ShowLongPaste(cursor, line, limits, format, AreaText(document));
        }
        return true;
    }
    const OneLayout once(document, line ? 0 : text.count(u'\n'));
    if (line)
        InsertLine(cursor, text, format);
    else if (cursor.blockFormat() == QTextBlockFormat())
        // The same document as the plain fragment's insert below, each line
        // put in once: the fragment lays every line into a document of its
        // own first and then copies it.
        cursor.insertText(text, format);
    else
        cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    cursor.endEditBlock();
    return true;
}

// The top just above the last row of `table`, for Qt's drawing of it: the
// bottom of the row before, where its last cell ends there (a cell's last
// block comes after any table inside it), else that row's top.
std::optional<qreal> AboveLastRow(const QAbstractTextDocumentLayout* layout, const QTextTable* table)
{
    const int rows = table->rows();
    if (rows < 2)
        return std::nullopt;
    const QTextTableCell last = table->cellAt(rows - 2, table->columns() - 1);
    if (last.isValid() && last.row() + last.rowSpan() < rows)
        return layout->blockBoundingRect(last.lastCursorPosition().block()).bottom() - 1;
    const QTextTableCell first = table->cellAt(rows - 2, 0);
    if (first.isValid())
        return layout->blockBoundingRect(first.firstCursorPosition().block()).top();
    return std::nullopt;
}

// Where a paint of a rich text area from `top` down (document coordinates)
// has Qt begin. Qt draws a table from its first row when the paint's top
// lies below the top of its last row: the view at the end of a long table,
// or the cursor's blink after it, visits every cell. From just above the
// last row it draws the last two; the paint's own region still bounds what
// reaches the screen. Only what is laid out already is measured.
qreal TableDrawnFrom(const QTextDocument* document, QPointF top)
{
    const QTextFrame* root = document->rootFrame();
    const QList<QTextFrame*> frames = root->childFrames();
    if (frames.isEmpty())
        return top.y();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const int at = layout->hitTest(top, Qt::FuzzyHit);
    if (at < 0)
        return top.y();
    qreal from = top.y();
    const auto lower = [&](const QTextTable* table) {
        if (const std::optional<qreal> above = AboveLastRow(layout, table))
            from = std::min(from, *above);
    };
    // A point beside a table hits the place before or after it: the tables
    // of the document's own flow on either side of the hit, where they reach
    // the top.
    const auto next = std::lower_bound(frames.begin(), frames.end(), at,
                                       [](const QTextFrame* f, int position) { return f->lastPosition() < position; });
    for (auto f = next == frames.begin() ? next : next - 1; f != frames.end() && f <= next; ++f) {
        const auto* table = qobject_cast<const QTextTable*>(*f);
        if (!table || layout->blockBoundingRect(document->findBlock(table->firstPosition() - 1)).bottom() > top.y()
            || layout->blockBoundingRect(document->findBlock(table->lastPosition() + 1)).bottom() < top.y())
            continue;
        lower(table);
    }
    // The tables inside them that the hit lies in.
    for (const QTextFrame* f = document->frameAt(at); f && f->parentFrame() && f->parentFrame() != root; f = f->parentFrame())
        if (const auto* table = qobject_cast<const QTextTable*>(f))
            lower(table);
    return from;
}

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
bool LongTextArea<Base>::canInsertFromMimeData(const QMimeData* source) const
{
    // The clipboard's offer as the one road tells it, another program's
    // formats not asked of Qt's clipboard.
    if (const auto kind = TextPaste::OfferOf(source))
        return TextPaste::Offered(this, *kind);
    return source && OffersPaste(this, *source);
}

template <class Base>
void LongTextArea<Base>::insertFromMimeData(const QMimeData* source)
{
    // Qt hands a paste, Edit's, the context menu's or a middle click's, the
    // clipboard's offer itself: counted by the one road first.
    if (const auto kind = TextPaste::OfferOf(source)) {
        TextPaste::Paste(this, *kind);
        return;
    }
    // Rich text keeps formats of its own, none of them ours.
    const bool rich = source && (source->hasHtml() || source->hasFormat(QStringLiteral("application/x-qrichtext")));
    if constexpr (std::is_same_v<Base, QTextEdit>)
        if (rich && this->acceptRichText()) {
            const OneLayout once(this->document(), source->data(QStringLiteral("text/html")).size() > kLongBlock);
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
    if (TextPaste::DropForeign(this, this->viewport(), e))
        return;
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

// Each road of a paste into the area goes to the one road at once: Qt's own
// would ask its clipboard for the offer, and for another program's offer its
// formats, before any read of ours.
template <class Base>
void LongTextArea<Base>::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) && !TextPaste::TakesNoEdits(this)) {
        TextPaste::Paste(this);
        e->accept();
        return;
    }
    Base::keyPressEvent(e);
}

template <class Base>
void LongTextArea<Base>::mouseReleaseEvent(QMouseEvent* e)
{
    // The selection pasted where the click lands, as Qt's middle click does.
    if (e->button() == Qt::MiddleButton && !TextPaste::TakesNoEdits(this) &&
        QGuiApplication::clipboard()->supportsSelection()) {
        this->setTextCursor(this->cursorForPosition(e->position().toPoint()));
        TextPaste::Paste(this, Platform::ClipboardKind::Selection);
        e->accept();
        return;
    }
    Base::mouseReleaseEvent(e);
}

template <class Base>
void LongTextArea<Base>::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = nullptr;
    if constexpr (std::is_same_v<Base, QTextEdit>) {
        // At the place in the document, where a link's entry is offered.
        const QPoint scrolled(this->horizontalScrollBar()->value(), this->verticalScrollBar()->value());
        menu = this->createStandardContextMenu(e->pos() + scrolled);
    } else {
        menu = this->createStandardContextMenu();
    }
    TextPaste::AreaMenu(this, menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

template class LongTextArea<QTextEdit>;
template class LongTextArea<QPlainTextEdit>;

void LongTextEdit::paintEvent(QPaintEvent* e)
{
    const QRect r = e->rect();
    // As Qt's own paint places the view in the document.
    const int x = isRightToLeft() ? horizontalScrollBar()->maximum() - horizontalScrollBar()->value()
                                  : horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    const QPointF top(r.center().x() + x, r.top() + y);
    const int from = static_cast<int>(std::floor(TableDrawnFrom(document(), top))) - y;
    if (from >= r.top())
        return QTextEdit::paintEvent(e);
    QPaintEvent widened(r.adjusted(0, from - r.top(), 0, 0));
    QTextEdit::paintEvent(&widened);
}

std::size_t LaidOutUnits(const QWidget* field, std::size_t units)
{
    if (auto* popup = qobject_cast<const LineTextPopup*>(field))
        field = popup->Field();
    const QTextDocument* document = DocumentOf(field);
    if (!document)
        return units;
    const auto* rich = qobject_cast<const QTextEdit*>(field);
    const auto* plain = qobject_cast<const QPlainTextEdit*>(field);
    const QTextCursor cursor = rich ? rich->textCursor() : plain->textCursor();
    const std::size_t held = HeldAfterPaste(cursor, units);
    const AreaGiven* given = GivenOf(document);
    const LongTextFields::Limits limits = given ? given->Limits : LongTextFields::Limits{};
    if (IsLine(field))
        return held > static_cast<std::size_t>(limits.LineUnits) && units > limits.LineChars
                   ? static_cast<std::size_t>(limits.LineUnits) : units;
    const bool ours = dynamic_cast<const LongTextArea<QTextEdit>*>(field) || dynamic_cast<const LongTextArea<QPlainTextEdit>*>(field);
    if (ours && given && held > limits.PasteChars)
        return limits.AreaChars;
    if (!ours && rich && held > LongTextFields::kPasteChars)
        return SIZE_MAX;
    return units;
}

std::size_t PasteRoom(const QWidget* field, bool styled)
{
    if (auto* popup = qobject_cast<const LineTextPopup*>(field))
        field = popup->Field();
    const QTextDocument* document = DocumentOf(field);
    if (!document)
        return SIZE_MAX;
    const auto* rich = qobject_cast<const QTextEdit*>(field);
    const auto* plain = qobject_cast<const QPlainTextEdit*>(field);
    const std::size_t held = HeldAfterPaste(rich ? rich->textCursor() : plain->textCursor(), 0);
    const AreaGiven* given = GivenOf(document);
    const LongTextFields::Limits limits = given ? given->Limits : LongTextFields::Limits{};
    const auto left = [held](std::size_t whole) { return whole > held ? whole - held : 0; };
    if (IsLine(field))
        return left(static_cast<std::size_t>(std::max(limits.LineUnits, 0)));
    return styled ? left(limits.PasteChars) : std::min(limits.AreaChars, left(limits.PasteChars));
}

bool OffersPaste(const QWidget* area, const QMimeData& source)
{
    // Qt's own check reads the whole text to see that it is not empty, which
    // for another program's offer, at every opening of the context menu and
    // every move of a drag, brings all of it over.
    auto* rich = qobject_cast<const QTextEdit*>(area);
    if (rich && rich->acceptRichText()
        && (source.hasHtml() || source.hasFormat(QStringLiteral("application/x-qrichtext"))
            || source.hasFormat(QStringLiteral("application/x-qt-richtext"))))
        return true;
    return source.hasText();
}

void InsertPastedText(QWidget* field, const QMimeData& source)
{
    if (auto* popup = qobject_cast<LineTextPopup*>(field))
        field = popup->Field();
    if (auto* ours = dynamic_cast<LongTextArea<QTextEdit>*>(field))
        return ours->InsertPasted(&source);
    if (auto* ours = dynamic_cast<LongTextArea<QPlainTextEdit>*>(field))
        return ours->InsertPasted(&source);
    // Qt's own areas: as their paste puts it in, laid out once.
    const auto insert = [&source](auto* area, bool rich) {
        QTextCursor cursor = area->textCursor();
        cursor.beginEditBlock();
        {
            const OneLayout once(area->document(), rich ? source.html().size() > kLongBlock : source.text().count(u'\n') > OneLayout::kManyLines);
            if (rich)
                cursor.insertFragment(QTextDocumentFragment::fromHtml(source.html(), area->document()));
            else
                cursor.insertText(source.text());
            cursor.endEditBlock();
        }
        area->setTextCursor(cursor);
        area->ensureCursorVisible();
    };
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        insert(rich, source.hasHtml() && rich->acceptRichText());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        insert(plain, false);
}

#include "LongTextFields.moc"

// --- The fields ---

QString LongTextFields::MarkOf(const QWidget*) { return QString(kAreaMarkChar); }

void LongTextFields::Show(QWidget* field, std::shared_ptr<const std::string> text, bool again)
{
    if (auto* popup = qobject_cast<LineTextPopup*>(field))
        ShowInArea(popup->Field(), std::move(text), limits_, again);
    else if (auto* area = qobject_cast<QTextEdit*>(field))
        ShowInArea(area, std::move(text), limits_, again);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        ShowInArea(plain, std::move(text), limits_, again);
}

void LongTextFields::Show(QWidget* field, std::string text, bool again)
{
    Show(field, std::make_shared<const std::string>(std::move(text)), again);
}

std::string LongTextFields::Text(const QWidget* field) const
{
    if (const QTextDocument* document = DocumentOf(field))
        return AreaText(document);
    return {};
}

bool LongTextFields::MarkTaken(const QWidget* field) const
{
    const QTextDocument* document = DocumentOf(field);
    const AreaGiven* given = document ? GivenOf(document) : nullptr;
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
    InstallLineFieldAccess();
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

QString LineTextField::ShownLine() const
{
    QString line;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            line += u' ';
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int object = f.charFormat().objectType();
            const qsizetype n = f.text().size();
            if (object == kMarkObject)
                line += QString(n, kMarkChar);
            else if (object == kStoredBreak)
                line += QString(n, u' ');
            else
                line += f.text();
        }
    }
    return line;
}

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

QStyleOptionFrame LineFrameOption(const LineTextField* field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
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
    const QStyleOptionFrame option = LineFrameOption(this);
    // The style adds the frame.
    const QSize inner(metrics.horizontalAdvance(u'x') * 17 + 2 * kLineMarginX, std::max(metrics.height(), 14) + 2 * kLineMarginY);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, this);
}

QSize LineTextField::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const QStyleOptionFrame option = LineFrameOption(this);
    const QSize inner(metrics.maxWidth() + 2 * kLineMarginX, metrics.height() + 2 * kLineMarginY);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, this);
}

bool LineTextField::event(QEvent* e)
{
    // The frame of a line field, not of a text area.
    if (e->type() == QEvent::Paint) {
        QPainter painter(this);
        const QStyleOptionFrame option = LineFrameOption(this);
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

void LineTextField::focusInEvent(QFocusEvent* e)
{
    LongPlainTextEdit::focusInEvent(e);
    // Entered by the keyboard, the whole text is selected, as in a QLineEdit.
    const Qt::FocusReason reason = e->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        && !textCursor().hasSelection())
        selectAll();
}

void LineTextField::focusOutEvent(QFocusEvent* e)
{
    LongPlainTextEdit::focusOutEvent(e);
    // Left for another control, the selection goes, as in a QLineEdit; for a
    // menu or another window it stays to act on.
    const Qt::FocusReason reason = e->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && textCursor().hasSelection()) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
}

void LineTextField::resizeEvent(QResizeEvent* e)
{
    LongPlainTextEdit::resizeEvent(e);
    FitLine();
}

QMenu* LineTextField::createStandardContextMenu()
{
    QMenu* menu = LongPlainTextEdit::createStandardContextMenu();
    // A text area offers Select All whenever it holds text; a QLineEdit
    // greys it once the whole text is selected.
    const QTextCursor c = textCursor();
    const bool whole = c.selectionStart() == 0 && c.selectionEnd() == document()->characterCount() - 1;
    if (QAction* all = menu->findChild<QAction*>(QStringLiteral("select-all")); all && whole)
        all->setEnabled(false);
    return menu;
}

void LineTextField::contextMenuEvent(QContextMenuEvent* e)
{
    // Opened as a text area opens its own, at the same place.
    QMenu* menu = createStandardContextMenu();
    TextPaste::AreaMenu(this, menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void LineTextField::setFrame(bool frame)
{
    frame_ = frame;
    FitLine();
    update();
}

void LineTextField::FitLine()
{
    // The line centred in the frame, as a line field sets it.
    const int frame = frame_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const int line = QFontMetrics(font()).height();
    const int room = height() - 2 * frame - 2 * kLineMarginY - line;
    const int top = frame + kLineMarginY + std::max(room, 0) / 2;
    const int bottom = std::max(height() - top - line, 0);
    const int side = frame + kLineMarginX;
    if (viewportMargins() != QMargins(side, top, side, bottom))
        setViewportMargins(side, top, side, bottom);
}

// --- The editable pop-up ---

LineTextPopup::LineTextPopup(const QStringList& items, QWidget* parent) : ListOnShowPopup(parent), field_(new LineTextField(this))
{
    field_->setFrame(false);
    // The box has the focus and hands the line its keys, as an editable box does.
    field_->setFocusProxy(this);
    field_->installEventFilter(this);
    setAttribute(Qt::WA_InputMethodEnabled);
    addItems(items);
    if (!items.isEmpty())
        field_->setText(items.first());
    connect(this, &QComboBox::currentIndexChanged, this, &LineTextPopup::Choose);
    // The current item chosen again over another text.
    connect(this, &QComboBox::activated, this, &LineTextPopup::Choose);
    PlaceField();
}

void LineTextPopup::initStyleOption(QStyleOptionComboBox* option) const
{
    ListOnShowPopup::initStyleOption(option);
    // Drawn as an editable box: the line shows the text.
    option->editable = true;
    option->state &= ~QStyle::State_Selected;
    option->currentText.clear();
}

void LineTextPopup::Choose(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString item = itemText(index);
    if (field_->text() == item)
        return;
    field_->selectAll();
    field_->insert(item);
}

void LineTextPopup::PlaceField()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    field_->setGeometry(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

bool LineTextPopup::ToField(QEvent* e)
{
    return static_cast<QObject*>(field_)->event(e);
}

bool LineTextPopup::event(QEvent* e)
{
    // The line takes the keys it edits with before any shortcut.
    if (e->type() == QEvent::ShortcutOverride)
        return ToField(e);
    return ListOnShowPopup::event(e);
}

bool LineTextPopup::eventFilter(QObject* watched, QEvent* e)
{
    // A key sent to the line itself goes the way of the box's keys; the box
    // has passed on what it does not take.
    if (watched == field_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        QCoreApplication::sendEvent(this, e);
        e->accept();
        return true;
    }
    return ListOnShowPopup::eventFilter(watched, e);
}

void LineTextPopup::focusInEvent(QFocusEvent* e)
{
    update();
    ToField(e);
}

void LineTextPopup::focusOutEvent(QFocusEvent* e)
{
    update();
    ToField(e);
}

void LineTextPopup::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Up:
        if (modifiers & Qt::ControlModifier)
            break;
        step = -1;
        break;
    case Qt::Key_PageUp:
        step = -1;
        break;
    case Qt::Key_Down:
        if (modifiers & Qt::AltModifier) {
            showPopup();
            return;
        }
        if (modifiers & Qt::ControlModifier)
            break;
        step = 1;
        break;
    case Qt::Key_PageDown:
        step = 1;
        break;
    case Qt::Key_F4:
        if (!modifiers) {
            showPopup();
            return;
        }
        break;
    default:
        break;
    }
    if (step == 0) {
        ToField(e);
        return;
    }
    // The next enabled item from the current one, as an editable box steps.
    e->accept();
    int index = currentIndex() + step;
    while (index >= 0 && index < count() && !(model()->flags(model()->index(index, modelColumn(), rootModelIndex())) & Qt::ItemIsEnabled))
        index += step;
    if (index >= 0 && index < count() && index != currentIndex()) {
        setCurrentIndex(index);
        emit activated(index);
    }
}

void LineTextPopup::keyReleaseEvent(QKeyEvent* e) { ToField(e); }

void LineTextPopup::mousePressEvent(QMouseEvent* e)
{
    // Only the arrow opens the list.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, e->position().toPoint(), this) != QStyle::SC_ComboBoxArrow) {
        e->ignore();
        return;
    }
    ListOnShowPopup::mousePressEvent(e);
}

void LineTextPopup::inputMethodEvent(QInputMethodEvent* e) { ToField(e); }

QVariant LineTextPopup::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant v = field_->inputMethodQuery(query);
    // The line's places, in the box.
    if (v.userType() == QMetaType::QRectF)
        return v.toRectF().translated(field_->pos());
    if (v.userType() == QMetaType::QRect)
        return v.toRect().translated(field_->pos());
    return v;
}

void LineTextPopup::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu key opens the line's menu at its cursor; a click opens it on the line.
    if (e->reason() == QContextMenuEvent::Keyboard)
        ToField(e);
    else
        e->ignore();
}

void LineTextPopup::resizeEvent(QResizeEvent* e)
{
    ListOnShowPopup::resizeEvent(e);
    PlaceField();
}

void LineTextPopup::changeEvent(QEvent* e)
{
    ListOnShowPopup::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange)
        PlaceField();
}
