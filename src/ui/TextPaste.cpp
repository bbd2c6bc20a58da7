#include "ui/TextPaste.h"

#include "common/FreedMemory.h"
#include "ui/QtText.h"
#include "ui/LongTextFields.h"
#include "ui/TextDrop.h"
#include "ui/TextMemory.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool TakesHtml(const QWidget* control)
{
    auto* area = qobject_cast<const QTextEdit*>(control);
    return area && area->acceptRichText();
}

// The units a paste into `control` takes: a line field of Qt's cuts the
// rest. Another program's text is cut to what a field or text area shows
// whole before any of it is held; a text of this process's own, which
// carries the rest of a long text shown, goes in whole.
uint64_t RoomOf(const QWidget* control, bool ours, bool styled = false)
{
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return static_cast<uint64_t>(std::max<qsizetype>(0, line->maxLength() - line->text().size() + line->selectedText().size()));
    if (ours)
        return UINT64_MAX;
    const std::size_t room = PasteRoom(control, styled);
    return room == SIZE_MAX ? UINT64_MAX : static_cast<uint64_t>(room);
}

// The start of `utf8` holding at most `units` UTF-16 units, whole characters.
std::string_view FirstUnits(std::string_view utf8, uint64_t units)
{
    if (utf8.size() <= units)
        return utf8;
    std::size_t at = 0;
    for (uint64_t taken = 0; at < utf8.size(); ++at) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        if ((c & 0xC0) == 0x80)
            continue;
        taken += c >= 0xF0 ? 2 : 1;
        if (taken > units)
            break;
    }
    return utf8.substr(0, at);
}

// What `control` takes for `units` pasted, where it holds them. A text area
// keeps the rest of a long paste as UTF-8, which a text of three-byte
// characters fills three times as fast as its units: its count goes by
// whichever is more, the units or `bytes`.
uint64_t HeldBytes(const QWidget* control, uint64_t units, uint64_t bytes)
{
    if (qobject_cast<const QLineEdit*>(control))
        return TextMemory::HeldBytes(units, units, TextMemory::kLineEdit);
    return TextMemory::HeldBytes(std::max(units, bytes), LaidOutUnits(control, static_cast<std::size_t>(units)),
                                 TextMemory::kTextArea);
}

bool Holds(const QWidget* control, uint64_t units, uint64_t bytes = 0)
{
    return TextMemory::Fits(HeldBytes(control, units, bytes));
}

bool HtmlFits(const QByteArray& html) { return TextMemory::Fits(TextMemory::HtmlBytes(BytesView(html))); }

void Refuse() { platform().MsgBox(TextMemory::kTooLargeMessage); }

// Qt's paste into its line field is a step of undo of its own, but its
// insert joins the typing beside it: a move of the cursor ends a step.
void SeparateSteps(QLineEdit* line)
{
    if (line->text().isEmpty())
        return;
    const int at = line->cursorPosition();
    const int start = line->selectionStart();
    const int length = static_cast<int>(line->selectedText().size());
    line->setCursorPosition(at > 0 ? at - 1 : at + 1);
    if (length == 0)
        line->setCursorPosition(at);
    else if (at == start)
        line->setSelection(start + length, -length);
    else
        line->setSelection(start, length);
}

void Insert(QWidget* control, const QString& text, bool html)
{
    if (text.isEmpty())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        SeparateSteps(line);
        line->insert(text);
        SeparateSteps(line);
        return;
    }
    QMimeData source;
    if (html)
        source.setHtml(text);
    else
        source.setText(text);
    InsertPastedText(control, source);
}

// Whether the clipboard's (or the selection's) offer is another program's,
// whose text this process does not hold.
bool IsForeign(QClipboard::Mode mode)
{
    const auto kind = mode == QClipboard::Selection ? Platform::ClipboardKind::Selection : Platform::ClipboardKind::Clipboard;
    if (const std::optional<bool> told = platform().ClipboardIsForeign(kind))
        return *told;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return mode == QClipboard::Selection ? !clipboard->ownsSelection() : !clipboard->ownsClipboard();
}

// Where a paste's text comes from: a clipboard (or the selection), or
// another program's drop that is being handed over.
struct From {
    Platform::ClipboardKind kind = Platform::ClipboardKind::Clipboard;
    const QMimeData* drop = nullptr;
};

Platform::ClipboardRead ReadText(const From& from, const std::function<void(std::string_view)>& read)
{
    return from.drop ? ReadDroppedText(from.drop, read) : platform().ReadClipboardText(read, from.kind);
}

Platform::FormatRead ReadForm(const From& from, std::string_view format,
                              const std::function<bool(std::string_view)>& more)
{
    return from.drop ? ReadDroppedFormat(from.drop, format, more)
                     : platform().ReadClipboardFormat(format, more, from.kind);
}

// The plain text of a paste that `control` holds, counted and put in from the
// bytes: Empty when there is none, TooLarge when it does not fit.
Platform::ClipboardRead PastePlain(QWidget* control, const QMimeData* offer, bool ours, const From& from)
{
    const uint64_t room = RoomOf(control, ours);
    if (ours) {
        if (!offer->hasText())
            return Platform::ClipboardRead::Empty;
        const QString whole = offer->text();
        const QString held = room < static_cast<uint64_t>(whole.size()) ? whole.left(static_cast<qsizetype>(room)) : whole;
        if (!Holds(control, static_cast<uint64_t>(held.size())))
            return Platform::ClipboardRead::TooLarge;
        Insert(control, held, false);
        return held.isEmpty() ? Platform::ClipboardRead::Empty : Platform::ClipboardRead::Read;
    }
    bool fits = true;
    QString text;
    const Platform::ClipboardRead read = ReadText(
        from, [&](std::string_view utf8) {
            const std::string_view held = FirstUnits(utf8, room);
            const uint64_t units = TextMemory::UnitsOf(held);
            fits = Holds(control, units, held.size());
            if (fits)
                text = QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size()));
        });
    if (read == Platform::ClipboardRead::Read && !fits)
        return Platform::ClipboardRead::TooLarge;
    Insert(control, text, false);
    return read;
}

// The HTML of a paste into a rich text area, counted from its bytes as they
// come, where it fits; nothing where it is not offered or does not fit
// (`tooLarge`), or where the platform cannot count it as it comes; nothing
// and `abandoned` where the user gave the read up. Another program's HTML
// of more than `room` bytes is read no further (`tooLarge`): its plain
// form is taken instead.
std::optional<QString> PastedHtml(const QMimeData* offer, bool ours, const From& from, uint64_t room, bool& tooLarge,
                                  bool& abandoned)
{
    if (ours) {
        if (!offer->hasHtml())
            return std::nullopt;
        // Held by this process already.
        if (HtmlFits(offer->data(QStringLiteral("text/html"))))
            return offer->html();
        tooLarge = true;
        return std::nullopt;
    }
    // Another program's clipboard is asked for the form by our read alone.
    if (from.drop && !from.drop->hasHtml())
        return std::nullopt;
    // What was held of a form let go goes back to the system, not to the
    // heap's ends: it is as large as the memory left allowed.
    const GivingBackFreedHeapEnds givingBack(true);
    TextMemory::HtmlCount count;
    std::string held;
    const Platform::FormatRead read = ReadForm(from, "text/html", [&](std::string_view piece) {
        count.Add(piece);
        if (!TextMemory::Fits(count.Bytes()) || piece.size() > room - held.size())
            return false;
        held.append(piece);
        return true;
    });
    if (read == Platform::FormatRead::Stopped)
        tooLarge = true;
    abandoned = read == Platform::FormatRead::Abandoned;
    if (read != Platform::FormatRead::Read || held.empty())
        return std::nullopt;
    return QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size()));
}

// Puts the cursor of `control` where a drop at `at` (in `target`) lands.
void PlaceAt(QWidget* control, QWidget* target, QPoint at)
{
    const QPoint inControl = target == control ? at : target->mapTo(control, at);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setCursorPosition(line->cursorPositionAt(inControl));
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setTextCursor(rich->cursorForPosition(rich->viewport()->mapFrom(control, inControl)));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setTextCursor(plain->cursorForPosition(plain->viewport()->mapFrom(control, inControl)));
    }
}

// What a paste into a text control came to.
enum class Pasted { Taken, Nothing, TooLarge };

// The styled text where the control takes it and it fits, else the plain
// text: refused only when no form fits; nothing where the user gave the
// read up.
Pasted PasteInto(QWidget* control, const QMimeData* offer, bool ours, const From& from)
{
    bool htmlTooLarge = false;
    if (TakesHtml(control)) {
        bool abandoned = false;
        if (const std::optional<QString> html =
                PastedHtml(offer, ours, from, RoomOf(control, ours, true), htmlTooLarge, abandoned)) {
            Insert(control, *html, true);
            return Pasted::Taken;
        }
        if (abandoned)
            return Pasted::Nothing;
    }
    const Platform::ClipboardRead plain = PastePlain(control, offer, ours, from);
    if (plain == Platform::ClipboardRead::TooLarge || (htmlTooLarge && plain == Platform::ClipboardRead::Empty))
        return Pasted::TooLarge;
    return plain == Platform::ClipboardRead::Read ? Pasted::Taken : Pasted::Nothing;
}

// Qt's line field menu's entries.
struct LineItem {
    const char* Caption;  // in Qt's translations of QLineEdit
    const char* Icon;
    std::optional<QKeySequence::StandardKey> Key;
    bool Editing;  // left out of a read-only field's menu
};

QString Caption(const LineItem& item)
{
    QString caption = QCoreApplication::translate("QLineEdit", item.Caption);
    if (item.Key && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        caption += u'\t' + QKeySequence(*item.Key).toString(QKeySequence::NativeText);
    return caption;
}

// The roads of a field of Qt's dialogs, and of its completion list, which
// hands the field its keys.
class FieldWatch : public QObject {
public:
    using QObject::QObject;

    // Watches each field of the dialog it belongs to, and its completion list.
    void WatchLines()
    {
        auto* dialog = static_cast<QWidget*>(parent());
        for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
            line->installEventFilter(this);
            QCompleter* completer = line->completer();
            if (QAbstractItemView* list = completer ? completer->popup() : nullptr) {
                list->installEventFilter(this);
                lists_.emplace_back(list, line);
            }
        }
    }
    static bool LineEvent(QLineEdit* line, QEvent* e);
    static constexpr const char* kWatched = "textPasteWatched";

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == parent()) {
            // A file dialog of Qt's makes its fields as it is first shown.
            if (e->type() == QEvent::Show)
                WatchLines();
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::ContextMenu &&
            e->type() != QEvent::Drop)
            return false;
        for (const auto& [list, line] : lists_)
            if (list == watched) {
                if (!line || e->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) ||
                    TextPaste::TakesNoEdits(line))
                    return false;
                TextPaste::Paste(line);
                return true;
            }
        auto* line = qobject_cast<QLineEdit*>(watched);
        return line && LineEvent(line, e);
    }

private:
    std::vector<std::pair<QPointer<QObject>, QPointer<QLineEdit>>> lists_;
};

} // namespace

namespace TextPaste {

bool TakesNoEdits(const QWidget* control)
{
    if (!control || !control->isEnabled())
        return true;
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->isReadOnly();
    if (auto* area = qobject_cast<const QTextEdit*>(control))
        return area->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->isReadOnly();
    return true;
}

QWidget* ControlOf(QObject* target)
{
    auto* w = qobject_cast<QWidget*>(target);
    if (!w)
        return nullptr;
    if (auto* popup = qobject_cast<LineTextPopup*>(w))
        return popup->Field();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->isEditable() ? box->lineEdit() : nullptr;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return w;
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    if (area && area->viewport() == w && (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)))
        return area;
    return nullptr;
}

bool Paste(QWidget* control, Platform::ClipboardKind kind)
{
    if (!control || TakesNoEdits(control))
        return false;
    const QClipboard::Mode mode = kind == Platform::ClipboardKind::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    // Another program's offer is read through the platform alone: Qt's
    // clipboard, asked for it, would wait for the owner's formats first.
    const bool foreign = IsForeign(mode);
    const QMimeData* offer = foreign ? nullptr : QGuiApplication::clipboard()->mimeData(mode);
    if (PasteInto(control, offer, offer != nullptr, From{kind, nullptr}) == Pasted::TooLarge)
        Refuse();
    return true;
}

bool Offered(const QWidget* control, Platform::ClipboardKind kind)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (kind == Platform::ClipboardKind::Selection && !clipboard->supportsSelection())
        return false;
    const QClipboard::Mode mode = kind == Platform::ClipboardKind::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    if (IsForeign(mode))
        return platform().ForeignOfferThere(kind);
    // Our own, whose formats this process holds.
    const QMimeData* offer = clipboard->mimeData(mode);
    return offer && (offer->hasText() || (TakesHtml(control) && offer->hasHtml()));
}

void AreaMenu(QWidget* area, QMenu* menu)
{
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Qt's entry would paste through its clipboard.
        for (QObject* child : area->children())
            if (child->inherits("QWidgetTextControl"))
                QObject::disconnect(paste, nullptr, child, nullptr);
        paste->setEnabled(!TakesNoEdits(area) && Offered(area, Platform::ClipboardKind::Clipboard));
        QObject::connect(paste, &QAction::triggered, area, [area] { Paste(area); });
    }
    // Qt leaves out of a text area's entry a key that a menu of the window
    // holds; every text control's menu shows its keys, as a QLineEdit's does.
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return;
    const std::pair<const char*, QKeySequence::StandardKey> keys[] = {
        {"edit-undo", QKeySequence::Undo}, {"edit-redo", QKeySequence::Redo},
        {"edit-cut", QKeySequence::Cut},   {"edit-copy", QKeySequence::Copy},
        {"edit-paste", QKeySequence::Paste}, {"select-all", QKeySequence::SelectAll}};
    for (const auto& [name, key] : keys)
        if (QAction* a = menu->findChild<QAction*>(QLatin1String(name)); a && !a->text().contains(u'\t'))
            a->setText(a->text() + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText));
}

std::optional<Platform::ClipboardKind> OfferOf(const QMimeData* source)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!source)
        return std::nullopt;
    if (source == clipboard->mimeData(QClipboard::Clipboard))
        return Platform::ClipboardKind::Clipboard;
    if (clipboard->supportsSelection() && source == clipboard->mimeData(QClipboard::Selection))
        return Platform::ClipboardKind::Selection;
    return std::nullopt;
}

bool DropForeign(QWidget* control, QWidget* target, QDropEvent* e)
{
    const QMimeData* data = e->mimeData();
    if (e->source() || !control || !data)
        return false;
    const bool styled = TakesHtml(control) && data->hasHtml();
    if (!styled && !OffersText(data))
        return false;
    if (TakesNoEdits(control)) {
        e->ignore();
        return true;
    }
    // Read once, through the platform, and counted before it goes in where
    // it is dropped; the plain text where the styled one does not fit.
    PlaceAt(control, target, e->position().toPoint());
    const Pasted pasted = PasteInto(control, data, false, From{Platform::ClipboardKind::Clipboard, data});
    if (pasted == Pasted::Taken) {
        e->acceptProposedAction();
        return true;
    }
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
    QDragLeaveEvent leave;  // takes away the drop's cursor
    QCoreApplication::sendEvent(target, &leave);
    // The message waits for the drop to end.
    if (pasted == Pasted::TooLarge)
        QMetaObject::invokeMethod(qApp, &Refuse, Qt::QueuedConnection);
    return true;
}

QMenu* LineMenu(QLineEdit* line)
{
    const bool editable = !line->isReadOnly();
    const bool shown = line->echoMode() == QLineEdit::Normal;
    const bool selected = line->hasSelectedText();
    const QString text = line->text();
    const bool all = !text.isEmpty() && line->selectionStart() == 0 && line->selectedText().size() == text.size();
    const struct {
        LineItem Item;
        bool Enabled;
        std::function<void()> Do;
    } items[] = {
        {{"&Undo", "edit-undo", QKeySequence::Undo, true}, line->isUndoAvailable(), [line] { line->undo(); }},
        {{"&Redo", "edit-redo", QKeySequence::Redo, true}, line->isRedoAvailable(), [line] { line->redo(); }},
        {{nullptr, nullptr, std::nullopt, true}, true, {}},
        {{"Cu&t", "edit-cut", QKeySequence::Cut, true}, editable && selected && shown, [line] { line->cut(); }},
        {{"&Copy", "edit-copy", QKeySequence::Copy, false}, selected && shown, [line] { line->copy(); }},
        // Told as the one road tells it: Qt's own reads the whole text to see
        // that it is not empty.
        {{"&Paste", "edit-paste", QKeySequence::Paste, true}, editable && TextPaste::Offered(line),
         [line] { TextPaste::Paste(line); }},
        {{"Delete", "edit-delete", std::nullopt, true}, editable && !text.isEmpty() && selected, [line] { line->del(); }},
        {{nullptr, nullptr, std::nullopt, false}, true, {}},
        {{"Select All", "edit-select-all", QKeySequence::SelectAll, false}, !text.isEmpty() && !all,
         [line] { line->selectAll(); }},
    };
    auto* menu = new QMenu(line);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    for (const auto& item : items) {
        if (item.Item.Editing && !editable)
            continue;
        if (!item.Item.Caption) {
            if (!menu->isEmpty())
                menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(Caption(item.Item));
        if (const QIcon icon = QIcon::fromTheme(QLatin1String(item.Item.Icon)); !icon.isNull())
            a->setIcon(icon);
        a->setEnabled(item.Enabled);
        QObject::connect(a, &QAction::triggered, line, item.Do);
    }
    return menu;
}

void WatchFields(QWidget* dialog)
{
    if (dialog->property(FieldWatch::kWatched).toBool())
        return;
    dialog->setProperty(FieldWatch::kWatched, true);
    auto* watch = new FieldWatch(dialog);
    dialog->installEventFilter(watch);
    watch->WatchLines();
}

bool LineEvent(QLineEdit* line, QEvent* e) { return FieldWatch::LineEvent(line, e); }

} // namespace TextPaste

bool FieldWatch::LineEvent(QLineEdit* line, QEvent* e)
{
    // Qt hands a disabled field no input at all.
    if (!line->isEnabled())
        return false;
    switch (e->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) || line->isReadOnly())
            return false;
        TextPaste::Paste(line);
        return true;
    case QEvent::MouseButtonRelease:
        // The press placed the cursor, as Qt's own paste of the selection.
        if (static_cast<QMouseEvent*>(e)->button() != Qt::MiddleButton || line->isReadOnly() ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        line->deselect();
        TextPaste::Paste(line, Platform::ClipboardKind::Selection);
        return true;
    case QEvent::ContextMenu: {
        if (line->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu* menu = TextPaste::LineMenu(line);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    case QEvent::Drop:
        return TextPaste::DropForeign(line, line, static_cast<QDropEvent*>(e));
    default:
        return false;
    }
}
