#include "collection/CollectionWindows.h"

#include "collection/WinCollection.h"
#include "ui/WindowRegistry.h"

namespace {

CollectionWindowFactory& factory()
{
    static CollectionWindowFactory f;
    return f;
}

std::function<void()>& openedNotice()
{
    static std::function<void()> notice;
    return notice;
}

} // namespace

WinCollection* FrontCollection()
{
    return qobject_cast<WinCollection*>(
        windowRegistry().frontWindow([](QWidget* w) { return IsDocumentKind(w) && qobject_cast<WinCollection*>(w); }));
}

void SetCollectionWindowFactory(CollectionWindowFactory f) { factory() = std::move(f); }

WinCollection* NewCollectionWindow(const QString& title) { return factory().New ? factory().New(title) : nullptr; }

WinCollection* OpenDocumentInNewWindow(const QString& path, const QString& title)
{
    return factory().Open ? factory().Open(path, title) : nullptr;
}

void CloseCollectionWindow(QWidget* w)
{
    if (factory().Close)
        factory().Close(w);
}

void SetCollectionOpenedNotice(std::function<void()> notice) { openedNotice() = std::move(notice); }

void TellCollectionOpened()
{
    if (openedNotice())
        openedNotice()();
}
