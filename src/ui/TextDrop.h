#pragma once
// A control that takes dropped text: a list of specimens takes rows dragged
// from a collection list and another program's text of records, as a paste
// of it; a text control takes text. Another program's drop is read once,
// through the platform, never through Qt's read of it first.
#include "common/Platform.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QDropEvent;
class QEvent;
class QMimeData;
class QWidget;

// The format a drag of collection list rows carries beside its text, within
// the application and between its processes.
inline constexpr const char* kDragRowsMimeType = "application/x-vantorel-list-rows";

// The drag is of our own list rows: their text is all a list takes. Told
// from the formats offered.
bool IsDragOfRows(const QMimeData* data);

// The offer holds text, told from its formats alone.
bool OffersText(const QMimeData* data);

// Of another program's offer, one text form's bytes as Qt's platform plugin
// reads them: one array, never a QString of it.
QByteArray OfferedTextBytes(const QMimeData* offer);

// The text of another program's drop that is being handed over, read once:
// by the platform's own read where it has one, counted as it comes, else
// Qt's read of `data`.
Platform::ClipboardRead ReadDroppedText(const QMimeData* data, const std::function<void(std::string_view)>& read,
                                        std::optional<char> through = std::nullopt);
// Another form of it (`format`, "text/html"), handed to `more` as it comes,
// or whole from Qt's read where the platform has none of its own.
Platform::FormatRead ReadDroppedFormat(const QMimeData* data, std::string_view format,
                                       const std::function<bool(std::string_view)>& more);

// What a list of specimens does with what is dropped on it.
struct ListDrop {
    // The text of a drag of list rows.
    std::function<void(const QString&)> rows;
    // Another program's text, handed where it lies, as a paste of it would
    // be; none where the list takes rows only.
    std::function<void(std::string_view)> text;
    // The text could not be held: said once the drop is over.
    std::function<void()> tooLarge;
    // As ReadClipboardText's: a list that takes the first record only.
    std::optional<char> through = std::nullopt;
};

// Takes a drag and drop event of `list` (sent to it or its viewport): our
// own rows are handed to `into.rows` (`byQt`: left to Qt's own drop, which
// hands them on); another program's rows or text is read once. A disabled
// list takes nothing. True when the event was taken here.
bool TakeListDrop(QEvent* event, const QWidget* list, const ListDrop& into, bool byQt = false);

// Runs `run` with `list` standing at `value`: a drop's paste goes to the
// list it lands on, not to the one that last had the focus.
template <typename T, typename U, typename F>
void AsSelected(T& list, U value, F run)
{
    struct Back {
        T& list;
        T kept;
        ~Back() { list = kept; }
    } back{list, list};
    list = static_cast<T>(value);
    run();
}
