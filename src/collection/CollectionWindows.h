#pragma once
// How windows reach the collection windows without the application object:
// the front one, and new ones made, opened and closed the application's way
// (placed by its window counter, with their Window-menu entries). The
// application registers what it does at start-up.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class WinCollection;

// The current collection: the front-most visible collection window, or null.
WinCollection* FrontCollection();

struct CollectionWindowFactory {
    std::function<WinCollection*(const QString& title)> New;
    std::function<WinCollection*(const QString& path, const QString& title)> Open;
    std::function<void(QWidget* w)> Close;
};
// Sets what the functions below call; an empty factory makes them do nothing.
void SetCollectionWindowFactory(CollectionWindowFactory factory);

// A new collection window; `title` empty gives "Untitled " and the counter.
// Null when no application is there to make it.
WinCollection* NewCollectionWindow(const QString& title = QString());
// A new collection window with that title for the document, then read; null
// when the document yields no specimen (the window is closed again).
WinCollection* OpenDocumentInNewWindow(const QString& path, const QString& title);
// Closes a collection window and, once it has really closed, removes its
// Window-menu entry.
void CloseCollectionWindow(QWidget* w);

// The application's own way, which it registers as the factory (and the
// window tests' stand-in for it): a new window placed on the cascade right of
// `left` pixels by the window counter, which advances, with its Window-menu
// entry; `title` empty gives "Untitled " and the counter. `showNow` false
// leaves the window to be shown later.
WinCollection* MakeCollectionWindow(int64_t& windowCounter, int left, const QString& title, bool showNow = true);
// Runs `fill`, which reads a document or an import into the new window `w`,
// with the messages it shows standing over `w`; a window filled comes up in
// front and active after them, and tells that a collection window opened.
// Gives what `fill` gives.
bool FillNewWindow(WinCollection* w, const std::function<bool()>& fill);
// Such a window read from the document, shown once it holds the specimens;
// null, with the window closed again and the user told why, when the document
// yields no specimen.
WinCollection* MakeDocumentWindow(int64_t& windowCounter, int left, const QString& path, const QString& title);
// Closes a window that has a Window-menu entry and, once it has really closed
// (a cancelled save prompt keeps both), removes the entry. A window without an
// entry is left alone.
void CloseWithWindowMenuEntry(QWidget* w);

// What the application does when a collection window opens (its start window
// closes), set once by the start window; the collection window tells it.
void SetCollectionOpenedNotice(std::function<void()> notice);
void TellCollectionOpened();
// While one lives, a collection window that opens does not tell it: the
// window is made for a document or an import that may yield nothing and close
// it again, and FillNewWindow tells once the window stays. The start window
// then stays open after a failed open, not leaving the palette alone.
class CollectionOpenedHeld {
public:
    CollectionOpenedHeld();
    ~CollectionOpenedHeld();
    CollectionOpenedHeld(const CollectionOpenedHeld&) = delete;
    CollectionOpenedHeld& operator=(const CollectionOpenedHeld&) = delete;
};

// What the first collection window would otherwise load while its document is
// opened: the fonts its controls, graphs and Progress window draw in, and its
// pictures. The application runs these steps in its idle time after start-up.
std::vector<std::function<void()>> CollectionWindowWarmUp();
