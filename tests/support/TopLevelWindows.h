#pragma once
// The top-level windows a window test made: the collection windows among
// them, and deleting them all when the test ends.
#include "collection/WinCollection.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <vector>

// The collection windows that exist, open or hidden.
inline std::vector<WinCollection*> CollectionWindows()
{
    std::vector<WinCollection*> all;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<WinCollection*>(w))
            all.push_back(c);
    return all;
}

// Deletes every top-level window: none may outlive the test that made it.
inline void DeleteAllWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}
