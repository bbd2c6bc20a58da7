#include "ui/TextPaste.h"

#include "specimen/TextMemory.h"
#include "ui/LongTextFields.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyleHints>
#include <QTextEdit>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace {

bool TakesHtml(const QWidget* control)
{
    auto* area = qobject_cast<const QTextEdit*>(control);
    return area && area->acceptRichText();
}

// The units a line field of Qt's still takes: its paste cuts the rest.
uint64_t RoomOf(const QWidget* control)
{
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return static_cast<uint64_t>(std::max<qsizetype>(0, line->maxLength() - line->text().size() + line->selectedText().size()));
    return UINT64_MAX;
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

bool HtmlFits(const QByteArray& html)
{
    return TextMemory::Fits(TextMemory::HtmlBytes(std::string_view(html.constData(), static_cast<std::size_t>(html.size()))));
}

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

// A text area of ours, which tells a paste from the formats offered itself.
bool IsOurs(const QWidget* control)
{
    return dynamic_cast<const LongTextArea<QTextEdit>*>(control) || dynamic_cast<const LongTextArea<QPlainTextEdit>*>(control);
}

// Another program's offer, as the platform plugin hands it over; ours is a
// QMimeData of our own, whose text this process holds already.
bool IsForeign(const QMimeData* data) { return data->inherits("QInternalMimeData"); }

// What a drop of another program's text would have the control hold; the
// drop itself is Qt's.
bool DropFits(const QWidget* control, const QMimeData* data)
{
    if (TakesHtml(control) && data->hasHtml())
        return HtmlFits(data->data(QStringLiteral("text/html")));
    if (!data->hasText())
        return true;
    const QByteArray bytes = data->data(QStringLiteral("text/plain"));
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return Holds(control, TextMemory::UnitsOf(FirstUnits(text, RoomOf(control))));
}

// Another program's offer as a drag over a text control of Qt's shows it:
// Qt reads the whole text to see that it is not empty, at every move. Told
// from the formats offered alone, text where text is offered.
class OfferedFormats : public QMimeData {
public:
    explicit OfferedFormats(const QMimeData* offer) : offer_(offer) {}
    QStringList formats() const override { return offer_->formats(); }
    bool hasFormat(const QString& type) const override { return offer_->hasFormat(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type.startsWith(QLatin1String("text/plain")) && offer_->hasFormat(type))
            return QStringLiteral(" ");
        return {};
    }

private:
    const QMimeData* offer_;
};

class Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste))
                return TextPaste::Paste(TextPaste::ControlOf(watched));
            return false;
        case QEvent::MouseButtonRelease:
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton
                   && PasteSelection(watched, static_cast<QMouseEvent*>(e)->position().toPoint());
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return DragOver(watched, static_cast<QDragMoveEvent*>(e));
        case QEvent::Drop:
            return Drop(watched, static_cast<QDropEvent*>(e));
        case QEvent::ContextMenu:
            return OpenMenu(watched, static_cast<QContextMenuEvent*>(e));
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched))
                TakeMenusPaste(menu);
            return false;
        default:
            return false;
        }
    }

private:
    // Where the middle button was let go, as Qt's own paste of the selection.
    static bool PasteSelection(QObject* watched, QPoint at)
    {
        QWidget* control = TextPaste::ControlOf(watched);
        if (!control || TextPaste::IsReadOnly(control))
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->deselect();  // its press placed the cursor
        else if (auto* area = qobject_cast<QTextEdit*>(control); area && watched == area->viewport())
            area->setTextCursor(area->cursorForPosition(at));
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control); plain && watched == plain->viewport())
            plain->setTextCursor(plain->cursorForPosition(at));
        TextPaste::Paste(control, Platform::ClipboardKind::Selection);
        return true;
    }

    // A drag over a text control of Qt's is answered by the control as Qt
    // does, from the formats offered: nothing of the text is read before the
    // drop, which is counted. Ours tell it so themselves.
    static bool DragOver(QObject* watched, QDragMoveEvent* e)
    {
        static const QDragMoveEvent* told = nullptr;
        static const QObject* to = nullptr;
        if (told)
            return e == told && watched != to;  // the control's answer is the drag's
        QWidget* control = TextPaste::ControlOf(watched);
        if (!control || !e->mimeData() || IsOurs(control))
            return false;
        OfferedFormats formats(e->mimeData());
        const QPoint at = e->position().toPoint();
        QDragEnterEvent enter(at, e->possibleActions(), &formats, e->buttons(), e->modifiers());
        QDragMoveEvent move(at, e->possibleActions(), &formats, e->buttons(), e->modifiers());
        QDragMoveEvent& answer = e->type() == QEvent::DragEnter ? enter : move;
        answer.setDropAction(e->dropAction());
        answer.setAccepted(e->isAccepted());
        told = &answer;
        to = watched;
        QCoreApplication::sendEvent(watched, &answer);
        told = nullptr;
        to = nullptr;
        e->setDropAction(answer.dropAction());
        e->setAccepted(answer.isAccepted());
        return true;
    }

    // A drop of our own drag carries text this process holds; another
    // program's is counted first. The message waits for the drop to end.
    static bool Drop(QObject* watched, QDropEvent* e)
    {
        QWidget* control = TextPaste::ControlOf(watched);
        if (!control || TextPaste::IsReadOnly(control) || e->source() || DropFits(control, e->mimeData()))
            return false;
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
        QDragLeaveEvent leave;  // takes away the drop's cursor
        QCoreApplication::sendEvent(watched, &leave);
        QMetaObject::invokeMethod(qApp, &Refuse, Qt::QueuedConnection);
        return true;
    }

    // Qt's own line fields and text areas read the clipboard's whole text to
    // enable their menu's Paste, another program's hundreds of megabytes at
    // every opening: they get the same menu with Paste told from the formats
    // offered. Ours tell it so themselves; a read-only control has no Paste.
    static bool OpenMenu(QObject* watched, QContextMenuEvent* e)
    {
        QWidget* control = TextPaste::ControlOf(watched);
        if (!control || TextPaste::IsReadOnly(control) || IsOurs(control) || QGuiApplication::styleHints()->useRtlExtensions())
            return false;
        // A text area's viewport hands the event to the area; an editable
        // box's line has none of its own, the box opens the line's.
        const QWidget* opener = qobject_cast<QAbstractScrollArea*>(control) ? control : static_cast<QWidget*>(watched);
        if (opener->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu* menu = EditMenu(control);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        return true;
    }

    // The entries of an editable control's menu as Qt makes them, each key
    // shown where Qt shows it: a text area of ours makes Qt's menu, and its
    // captions, without reading the clipboard's text.
    static QMenu* EditMenu(QWidget* control)
    {
        auto* line = qobject_cast<QLineEdit*>(control);
        auto* rich = qobject_cast<QTextEdit*>(control);
        auto* plain = qobject_cast<QPlainTextEdit*>(control);
        const QTextCursor cursor = rich ? rich->textCursor() : plain ? plain->textCursor() : QTextCursor();
        const QTextDocument* document = rich ? rich->document() : plain ? plain->document() : nullptr;
        const bool selected = line ? line->hasSelectedText() : cursor.hasSelection();
        const bool shown = !line || line->echoMode() == QLineEdit::Normal;
        const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
        const QString text = line ? line->text() : QString();
        const struct {
            const char* Name;
            const char* Caption;
            bool Enabled;
            std::function<void()> Do;
        } items[] = {
            {"edit-undo", "&Undo", line ? line->isUndoAvailable() : document->isUndoAvailable(),
             [=] { line ? line->undo() : rich ? rich->undo() : plain->undo(); }},
            {"edit-redo", "&Redo", line ? line->isRedoAvailable() : document->isRedoAvailable(),
             [=] { line ? line->redo() : rich ? rich->redo() : plain->redo(); }},
            {nullptr, nullptr, true, {}},
            {"edit-cut", "Cu&t", selected && shown, [=] { line ? line->cut() : rich ? rich->cut() : plain->cut(); }},
            {"edit-copy", "&Copy", selected && shown, [=] { line ? line->copy() : rich ? rich->copy() : plain->copy(); }},
            {"edit-paste", "&Paste", offer && OffersPaste(control, *offer),
             [to = QPointer<QWidget>(control)] {
                 if (to)
                     TextPaste::Paste(to);
             }},
            {"edit-delete", "Delete", selected && (!line || !text.isEmpty()),
             [=] {
                 if (line) {
                     line->del();
                     return;
                 }
                 QTextCursor c = rich ? rich->textCursor() : plain->textCursor();
                 c.removeSelectedText();
                 rich ? rich->setTextCursor(c) : plain->setTextCursor(c);
             }},
            {nullptr, nullptr, true, {}},
            {"select-all", "Select All",
             line ? !text.isEmpty() && !(line->selectionStart() == 0 && line->selectedText().size() == text.size())
                  : !document->isEmpty(),
             [=] { line ? line->selectAll() : rich ? rich->selectAll() : plain->selectAll(); }},
        };
        // Qt leaves out the key that a shortcut of the window holds.
        LongTextEdit standIn;
        std::unique_ptr<QMenu> qt(standIn.createStandardContextMenu());
        auto* menu = new QMenu(control);
        if (line)
            menu->setObjectName(QStringLiteral("qt_edit_menu"));
        for (const auto& item : items) {
            if (!item.Name) {
                menu->addSeparator();
                continue;
            }
            const QAction* model = qt->findChild<QAction*>(QLatin1String(item.Name));
            QString caption = model ? model->text() : QString::fromLatin1(item.Caption);
            if (line) {
                const QString key = caption.section(u'\t', 1);
                caption = QCoreApplication::translate("QLineEdit", item.Caption) + (key.isEmpty() ? QString() : u'\t' + key);
            }
            QAction* a = menu->addAction(caption);
            if (!line)
                a->setObjectName(QLatin1String(item.Name));
            if (model)
                a->setIcon(model->icon());
            a->setEnabled(item.Enabled);
            QObject::connect(a, &QAction::triggered, control, item.Do);
            if (std::string_view(item.Name) == "edit-paste")
                a->setProperty(kTaken, true);
        }
        return menu;
    }

    // A text area's menu names its items; a line field's is told by its caption.
    static QAction* PasteItem(const QMenu* menu)
    {
        if (auto* named = menu->findChild<QAction*>(QStringLiteral("edit-paste")))
            return named;
        const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* item : menu->actions())
            if (item->text() == caption || item->text().startsWith(caption + u'\t'))
                return item;
        return nullptr;
    }

    // The Paste of a text control's own context menu.
    static void TakeMenusPaste(QMenu* menu)
    {
        QWidget* control = TextPaste::ControlOf(menu->parentWidget());
        QAction* paste = control ? PasteItem(menu) : nullptr;
        if (!paste || paste->property(kTaken).toBool())
            return;
        paste->setProperty(kTaken, true);
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        QObject::connect(paste, &QAction::triggered, control, [to = QPointer<QWidget>(control)] {
            if (to)
                TextPaste::Paste(to);
        });
    }
    static constexpr const char* kTaken = "vantorelPaste";
};

} // namespace

namespace TextPaste {

bool IsReadOnly(const QWidget* control)
{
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
    if (!control || TextPaste::IsReadOnly(control))
        return false;
    const QClipboard::Mode mode = kind == Platform::ClipboardKind::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    const uint64_t room = RoomOf(control);
    QString text;
    bool html = false;
    bool fits = true;
    const QMimeData* offer = QGuiApplication::clipboard()->mimeData(mode);
    if (offer && TakesHtml(control) && offer->hasHtml()) {
        // Styled text is counted from its bytes.
        fits = HtmlFits(offer->data(QStringLiteral("text/html")));
        if (fits)
            text = offer->html();
        html = true;
    } else if (offer && !IsForeign(offer) && offer->hasText()) {
        const QString whole = offer->text();
        const QString held = room < static_cast<uint64_t>(whole.size()) ? whole.left(static_cast<qsizetype>(room)) : whole;
        fits = Holds(control, static_cast<uint64_t>(held.size()));
        text = held;
    } else {
        const Platform::ClipboardRead read = platform().ReadClipboardText(
            [&](std::string_view utf8) {
                const std::string_view held = FirstUnits(utf8, room);
                const uint64_t units = TextMemory::UnitsOf(held);
                fits = Holds(control, units, held.size());
                // A long paste is shown from the bytes, never a QString whole.
                if (fits && !InsertLongPaste(control, held, static_cast<std::size_t>(units)))
                    text = QString::fromUtf8(held.data(), static_cast<qsizetype>(held.size()));
            },
            kind);
        if (read == Platform::ClipboardRead::TooLarge)
            fits = false;
    }
    if (!fits) {
        Refuse();
        return true;
    }
    if (!text.isEmpty())
        Insert(control, text, html);
    return true;
}

void Install()
{
    static Filter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace TextPaste
