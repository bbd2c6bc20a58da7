#include "ui/LongTextFields.h"

#include "ui/FocusWatcher.h"
#include "ui/ShownText.h"

#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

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

// The text area's or line field's text cursor.
qsizetype CursorOf(const QWidget* field)
{
    if (const QLineEdit* line = LineOf(field))
        return line->cursorPosition();
    if (auto* area = qobject_cast<const QTextEdit*>(field))
        return area->textCursor().position();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->textCursor().position();
    return 0;
}

// After an undo there is something to redo; after typing there is not.
bool Undone(const QWidget* field)
{
    if (const QLineEdit* line = LineOf(field))
        return line->isRedoAvailable();
    if (const QTextDocument* document = DocumentOf(field))
        return document->isRedoAvailable();
    return false;
}

// The part of `text` a field shows.
std::string_view ShownPartIn(QWidget* field, std::string_view text)
{
    const QLineEdit* line = LineOf(field);
    if (!line)
        return ShownPart(text, LongTextFields::kAreaChars);
    // Whole where the field lays it out whole, counted in UTF-16 units.
    const auto limit = static_cast<std::size_t>(std::clamp(line->maxLength(), 0, LongTextFields::kLineUnits));
    if (text.size() <= limit)
        return text;
    if (const std::string_view part = ShownPart(text, limit); part.size() == text.size()
        && static_cast<std::size_t>(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())).size()) <= limit)
        return text;
    return ShownPart(text, std::min(ShownChars, limit / 2));
}

// Qt lays out a run without a place to break the line in time that grows
// with the square of its length when it looks for word boundaries first: a
// text holding such a run is wrapped anywhere, other texts at words.
constexpr qsizetype kUnbrokenUnits = 1000;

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

template <class Area>
void SetAreaText(Area* area, const QString& shown)
{
    if (const QTextOption::WrapMode wrap = WrapFor(shown); area->wordWrapMode() != wrap) {
        // Not the old text laid out again first.
        area->clear();
        area->setWordWrapMode(wrap);
    }
    area->setPlainText(shown);
}

// A paste or drop into a text area is told to the area's document before it
// is laid out: one holding a long unbroken run is wrapped anywhere from then
// on, as a text shown with one is.
template <class Area>
QMetaObject::Connection WrapInserted(Area* area, const bool& showing)
{
    QTextDocument* document = area->document();
    return QObject::connect(document, &QTextDocument::contentsChange, area, [area, document, &showing](int at, int, int added) {
        if (showing || added <= kUnbrokenUnits || area->wordWrapMode() == QTextOption::WrapAnywhere)
            return;
        QTextCursor inserted(document);
        inserted.setPosition(at);
        inserted.setPosition(std::min(at + added, document->characterCount() - 1), QTextCursor::KeepAnchor);
        if (WrapFor(inserted.selectedText()) == QTextOption::WrapAnywhere)
            area->setWordWrapMode(QTextOption::WrapAnywhere);
    });
}

void SetFieldText(QWidget* field, const QString& shown)
{
    if (auto* box = qobject_cast<QComboBox*>(field)) {
        box->setCurrentText(shown);
        if (QLineEdit* line = box->lineEdit())
            line->setCursorPosition(0);
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(shown);
        line->setCursorPosition(0);
    } else if (auto* area = qobject_cast<QTextEdit*>(field)) {
        SetAreaText(area, shown);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        SetAreaText(plain, shown);
    }
}

// One edit that turned `before` into `after`: `removed` units at `at`
// replaced by `added` units.
struct Change {
    qsizetype At = 0, Removed = 0, Added = 0;
};

// Where text is inserted or deleted beside equal characters the two texts
// alone do not tell where: the cursor does, which stands after what was
// typed or pasted and where something was deleted; `at`, where given, is
// taken instead.
Change ChangeBetween(QStringView before, QStringView after, qsizetype cursor, std::optional<qsizetype> at = {})
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    if (start + end <= shorter)
        return {start, before.size() - start - end, after.size() - start - end};
    // Anywhere from `shorter - end` to `start`.
    Change c;
    c.Removed = before.size() - shorter;
    c.Added = after.size() - shorter;
    c.At = std::clamp(at ? *at : cursor - c.Added, shorter - end, start);
    return c;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The bytes of `stored` where the units `from` and `to` of `back`, the same
// text as a text area hands it back, begin. A text area gives a non-breaking
// space back as a space, U+2028 and CR as LF, and CR LF as one LF; nothing
// when the two texts do not line up so.
std::optional<std::pair<std::size_t, std::size_t>> StoredBytesAt(std::string_view stored, QStringView back,
                                                                  qsizetype from, qsizetype to)
{
    std::optional<std::size_t> fromByte, toByte;
    std::size_t i = 0;
    qsizetype j = 0;
    for (;;) {
        if (j == from)
            fromByte = i;
        if (j == to)
            toByte = i;
        if (j >= back.size() || i >= stored.size())
            break;
        const auto lead = static_cast<unsigned char>(stored[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (bytes == 0 || lead >= 0xF8 || i + bytes > stored.size())
            return std::nullopt;
        for (std::size_t b = 1; b < bytes; ++b)
            if (!IsContinuation(static_cast<unsigned char>(stored[i + b])))
                return std::nullopt;
        if (lead == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n' && back[j] == u'\n') {
            i += 2;
            j += 1;
            continue;
        }
        i += bytes;
        j += bytes == 4 ? 2 : 1;
    }
    if (i != stored.size() || j != back.size() || !fromByte || !toByte)
        return std::nullopt;
    return std::pair{*fromByte, *toByte};
}

// The field's text `now` against `shown`, the stored text the field showed
// as `baseline`: where they begin and end alike the stored characters are
// kept, the edited middle is the field's.
std::string Merged(std::string_view shown, QStringView baseline, QStringView now)
{
    const qsizetype shorter = std::min(baseline.size(), now.size());
    qsizetype start = 0;
    while (start < shorter && baseline[start] == now[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && baseline[baseline.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    // A character of two units is kept or taken whole.
    if (start > 0 && baseline[start - 1].isHighSurrogate())
        --start;
    if (end > 0 && baseline[baseline.size() - end].isLowSurrogate())
        --end;
    const auto at = StoredBytesAt(shown, baseline, start, baseline.size() - end);
    if (!at)
        return now.toString().toStdString();
    std::string text(shown.substr(0, at->first));
    text += now.mid(start, now.size() - start - end).toUtf8().toStdString();
    text += shown.substr(at->second);
    return text;
}

} // namespace

// Sees a drag begin in a field: Qt makes the drag with the field (or a text
// area's viewport) as its parent and gives it its data just after.
class LongTextDragWatcher : public QObject {
public:
    explicit LongTextDragWatcher(std::function<void(QWidget*, QObject*)> dragged) : dragged_(std::move(dragged)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->isWidgetType()) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // A line field, a pop-up's line or a text area's viewport.
            auto* field = static_cast<QWidget*>(watched);
            if (!qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field->parentWidget()))
                field = field->parentWidget();
            // The drag is not made whole yet: its data is looked at once
            // the drag has begun, before anything can be dropped.
            QMetaObject::invokeMethod(this, [this, field = QPointer<QWidget>(field), child = QPointer<QObject>(child)] {
                if (field && child && qobject_cast<QDrag*>(child))
                    dragged_(field, child);
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget*, QObject*)> dragged_;
};

QString LongTextFields::Mark() { return QStringLiteral("\u2026"); }

LongTextFields::~LongTextFields()
{
    for (const Held& h : held_) {
        QObject::disconnect(h.Edited);
        QObject::disconnect(h.Wrapped);
    }
    QObject::disconnect(copied_);
}

LongTextFields::Kept* LongTextFields::Find(const QWidget* field)
{
    const auto k = std::find_if(kept_.begin(), kept_.end(), [field](const Kept& kept) { return kept.Field == field; });
    return k == kept_.end() ? nullptr : &*k;
}

const LongTextFields::Kept* LongTextFields::Find(const QWidget* field) const
{
    return const_cast<LongTextFields*>(this)->Find(field);
}

std::string_view LongTextFields::StoredShown(const Kept& k) const
{
    if (k.Shown)
        return *k.Shown;
    const std::string_view whole = k.Source ? std::string_view(*k.Source) : std::string_view();
    return whole.substr(0, std::min(k.ShownBytes, whole.size()));
}

std::string_view LongTextFields::StoredRest(const Kept& k) const
{
    if (k.Rest)
        return *k.Rest;
    const std::string_view whole = k.Source ? std::string_view(*k.Source) : std::string_view();
    return whole.substr(std::min(k.ShownBytes, whole.size()));
}

void LongTextFields::Hold(QWidget* field)
{
    if (!watcher_) {
        watcher_ = std::make_unique<LongTextDragWatcher>([this](QWidget* f, QObject* drag) { Dragged(f, drag); });
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            copied_ = QObject::connect(clipboard, &QClipboard::changed, watcher_.get(),
                                       [this](QClipboard::Mode mode) { Copied(mode); });
    }
    if (std::any_of(held_.begin(), held_.end(), [field](const Held& h) { return h.Field == field; }))
        return;
    QMetaObject::Connection edited, wrapped;
    if (QLineEdit* line = LineOf(field)) {
        // Qt's default limit would cut a long paste without a word, and a
        // field filled to it would take no more typing.
        if (line->maxLength() == kLineUnits)
            line->setMaxLength(std::numeric_limits<int>::max());
        edited = QObject::connect(line, &QLineEdit::textChanged, field, [this, field] { Edited(field); });
        line->installEventFilter(watcher_.get());
    } else if (auto* area = qobject_cast<QTextEdit*>(field)) {
        edited = QObject::connect(area, &QTextEdit::textChanged, field, [this, field] { Edited(field); });
        wrapped = WrapInserted(area, showing_);
        area->viewport()->installEventFilter(watcher_.get());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        edited = QObject::connect(plain, &QPlainTextEdit::textChanged, field, [this, field] { Edited(field); });
        wrapped = WrapInserted(plain, showing_);
        plain->viewport()->installEventFilter(watcher_.get());
    }
    held_.push_back({field, edited, wrapped, 0});
}

void LongTextFields::Follow(Kept& k, QWidget* field)
{
    const QString now = FocusWatcher::Text(field);
    const bool undone = Undone(field);
    // An undo puts back what an edit took where it took it.
    std::optional<qsizetype> at;
    if (undone && k.Mark < 0 && k.Taken.At >= 0)
        at = k.Taken.At;
    const Change c = ChangeBetween(k.Previous, now, CursorOf(field), at);
    if (k.Mark >= c.At + c.Removed) {
        k.Mark += c.Added - c.Removed;
    } else if (k.Mark >= c.At) {
        k.Taken = {c.At, k.Previous.mid(c.At, c.Removed), k.Mark - c.At};
        k.Mark = -1;
    } else if (k.Mark < 0 && undone && c.At == k.Taken.At && QStringView(now).mid(c.At, c.Added) == k.Taken.Text) {
        k.Mark = c.At + k.Taken.Offset;
    }
    k.Previous = now;
}

void LongTextFields::Edited(QWidget* field)
{
    if (showing_)
        return;
    if (Kept* k = Find(field)) {
        if (!k->Shown) {
            k->Shown = std::string(StoredShown(*k));
            k->Rest = std::string(StoredRest(*k));
        }
        if (k->Cut)
            Follow(*k, field);
    }
    QLineEdit* line = LineOf(field);
    const auto h = std::find_if(held_.begin(), held_.end(), [field](const Held& held) { return held.Field == field; });
    if (!line || h == held_.end())
        return;
    const qsizetype before = h->Length;
    h->Length = line->text().size();
    // Typing, an emoji or an input method's commit lengthens the field by a
    // few units and it stays shown as it is; a paste past what the field
    // shows whole, longer than the start such a field shows, is shown as any
    // long text is.
    if (h->Length > kLineUnits && h->Length - before > static_cast<qsizetype>(ShownChars))
        Show(field, Text(field));
}

void LongTextFields::Show(QWidget* field, std::shared_ptr<const std::string> text)
{
    Hold(field);
    std::erase_if(kept_, [field](const Kept& k) { return k.Field == field; });
    const std::string_view whole = text ? std::string_view(*text) : std::string_view();
    const std::string_view part = ShownPartIn(field, whole);
    QString shown = QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
    const bool cut = part.size() < whole.size();
    if (cut)
        shown += Mark();
    {
        showing_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{showing_};
        SetFieldText(field, shown);
    }
    if (QLineEdit* line = LineOf(field))
        for (Held& h : held_)
            if (h.Field == field)
                h.Length = line->text().size();
    Kept k;
    k.Field = field;
    k.Source = std::move(text);
    k.ShownBytes = part.size();
    k.Cut = cut;
    k.Baseline = FocusWatcher::Text(field);
    if (cut) {
        k.Previous = k.Baseline;
        k.Mark = k.Baseline.size() - 1;
    }
    kept_.push_back(std::move(k));
}

void LongTextFields::Show(QWidget* field, std::string text)
{
    Show(field, std::make_shared<const std::string>(std::move(text)));
}

std::string LongTextFields::Text(const QWidget* field) const
{
    const QString now = FocusWatcher::Text(field);
    const Kept* k = Find(field);
    if (!k)
        return now.toStdString();
    if (!k->Cut)
        return Merged(StoredShown(*k), k->Baseline, now);
    // What the field showed before its mark.
    const QStringView baseline = QStringView(k->Baseline).chopped(1);
    if (k->Mark < 0 || k->Mark >= now.size())
        return Merged(StoredShown(*k), baseline, now);
    std::string text = Merged(StoredShown(*k), baseline, QStringView(now).left(k->Mark));
    text += StoredRest(*k);
    text += QStringView(now).mid(k->Mark + 1).toUtf8().toStdString();
    return text;
}

bool LongTextFields::MarkTaken(const QWidget* field) const
{
    const Kept* k = Find(field);
    return k && k->Cut && k->Mark < 0;
}

std::optional<QString> LongTextFields::CopyOf(const QWidget* field, qsizetype from, qsizetype to, const QString& copied) const
{
    const Kept* k = Find(field);
    if (!k || k->Mark < from || k->Mark >= to || copied.size() != to - from || copied.at(k->Mark - from) != Mark().at(0))
        return std::nullopt;
    const std::string_view rest = StoredRest(*k);
    return copied.left(k->Mark - from) + QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()))
           + copied.mid(k->Mark - from + 1);
}

namespace {

// The selection of a line field or text area, in units of its text.
std::pair<qsizetype, qsizetype> SelectionOf(const QWidget* field)
{
    if (const QLineEdit* line = LineOf(field))
        return line->hasSelectedText() ? std::pair{line->selectionStart(), line->selectionEnd()} : std::pair{0, 0};
    QTextCursor cursor;
    if (auto* area = qobject_cast<const QTextEdit*>(field))
        cursor = area->textCursor();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        cursor = plain->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

} // namespace

void LongTextFields::Copied(int mode)
{
    // The field copied its selection as it shows it: where that holds the
    // mark, the rest goes where the mark stood. The clipboard is asked only
    // then, not each time another program takes it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (copying_ || !clipboard)
        return;
    for (const Kept& k : kept_) {
        const auto [from, to] = SelectionOf(k.Field);
        if (k.Mark < from || k.Mark >= to)
            continue;
        const auto m = static_cast<QClipboard::Mode>(mode);
        const QMimeData* data = clipboard->mimeData(m);
        if (!data || !data->hasText())
            return;
        if (const std::optional<QString> whole = CopyOf(k.Field, from, to, data->text())) {
            copying_ = true;
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done{copying_};
            clipboard->setText(*whole, m);
        }
        return;
    }
}

void LongTextFields::Dragged(QWidget* field, QObject* drag)
{
    auto* d = qobject_cast<QDrag*>(drag);
    QMimeData* data = d ? d->mimeData() : nullptr;
    const Kept* k = Find(field);
    if (!data || !data->hasText() || !k || k->Mark < 0)
        return;
    const auto [from, to] = SelectionOf(field);
    if (const std::optional<QString> whole = CopyOf(field, from, to, data->text())) {
        // The rich text a text area adds would bring the mark back.
        data->clear();
        data->setText(*whole);
    }
}
