#pragma once
// The collection windows on screen, in the application's window order; and
// closing every window of a test without the save prompt.
#include "collection/WinCollection.h"
#include "ui/WindowRegistry.h"

#include <QCoreApplication>

#include <vector>

inline std::vector<WinCollection*> VisibleCollections()
{
    std::vector<WinCollection*> all;
    for (QWidget* w : AllApplicationWindows())
        if (auto* c = qobject_cast<WinCollection*>(w); c && c->isVisible())
            all.push_back(c);
    return all;
}

// Closes the collection windows as unchanged, so no save prompt keeps one open.
inline void CloseCollectionsUnsaved()
{
    for (WinCollection* w : VisibleCollections()) {
        w->Session().SetModified(false);
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
