#include "ui/TextDrop.h"

#include "common/FreedMemory.h"
#include "ui/QtText.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

bool IsDragOfRows(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(kDragRowsMimeType)) && data->hasText();
}

namespace {

constexpr const char* kTextForms[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

} // namespace

bool OffersText(const QMimeData* data)
{
    if (!data)
        return false;
    for (const char* format : kTextForms)
        if (data->hasFormat(QLatin1String(format)))
            return true;
    return false;
}

QByteArray OfferedTextBytes(const QMimeData* offer)
{
    if (!offer)
        return {};
    for (const char* format : kTextForms)
        if (offer->hasFormat(QLatin1String(format)))
            return offer->data(QLatin1String(format));
    return {};
}

Platform::ClipboardRead ReadDroppedText(const QMimeData* data, const std::function<void(std::string_view)>& read,
                                        std::optional<char> through)
{
    if (const std::optional<Platform::ClipboardRead> got = platform().ReadDropText(read, through))
        return *got;
    // Where the platform's plugin alone can receive the drop (Wayland's
    // offer): its one array, without a QString of it. What the plugin grew
    // it through goes back to the system.
    QByteArray bytes;
    {
        GivingBackFreedHeapEnds givingBack(true);
        bytes = OfferedTextBytes(data);
    }
    if (bytes.isEmpty())
        return Platform::ClipboardRead::Empty;
    std::string_view text = BytesView(bytes);
    if (through)
        if (const std::size_t at = text.find(*through); at != std::string_view::npos)
            text = text.substr(0, at + 1);
    read(text);
    return Platform::ClipboardRead::Read;
}

Platform::FormatRead ReadDroppedFormat(const QMimeData* data, std::string_view format,
                                       const std::function<bool(std::string_view)>& more)
{
    const Platform::FormatRead got = platform().ReadDropFormat(format, more);
    if (got != Platform::FormatRead::Unavailable)
        return got;
    const QString name = QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size()));
    if (!data || !data->hasFormat(name))
        return Platform::FormatRead::Empty;
    const QByteArray bytes = data->data(name);
    if (bytes.isEmpty())
        return Platform::FormatRead::Empty;
    return more(BytesView(bytes)) ? Platform::FormatRead::Read : Platform::FormatRead::Stopped;
}

bool TakeListDrop(QEvent* event, const QWidget* list, const ListDrop& into, bool byQt)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;
    auto* e = static_cast<QDropEvent*>(event);
    const QMimeData* data = e->mimeData();
    const bool own = e->source() != nullptr;
    const bool rows = IsDragOfRows(data);
    const bool enabled = list->isEnabled();
    if (enabled && own && rows && byQt)
        return false;
    const bool takes = enabled && (rows || (!own && into.text && OffersText(data)));
    if (!takes) {
        e->ignore();
        return true;
    }
    if (event->type() != QEvent::Drop) {
        e->acceptProposedAction();
        return true;
    }
    if (own) {
        e->acceptProposedAction();
        into.rows(data->text());
        return true;
    }
    // Another program's (or another process of ours): read once, then the
    // rows or the records handed on.
    QString dragged;
    const Platform::ClipboardRead read = ReadDroppedText(
        data,
        [&](std::string_view text) {
            if (rows)
                dragged = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            else
                into.text(text);
        },
        rows ? std::nullopt : into.through);
    if (read == Platform::ClipboardRead::Read) {
        // A copy, whatever was proposed: the list may still refuse the
        // records it was handed, and the source must not let them go.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (rows)
            into.rows(dragged);
        return true;
    }
    e->setDropAction(Qt::IgnoreAction);
    e->ignore();
    if (read == Platform::ClipboardRead::TooLarge && into.tooLarge) {
        // The message waits for the drop to end: its source is told first.
        QCoreApplication* app = QCoreApplication::instance();
        QMetaObject::invokeMethod(app, into.tooLarge, Qt::QueuedConnection);
    }
    return true;
}
