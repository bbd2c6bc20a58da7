#pragma once
// The "Graph 2D" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinGraph2D : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinGraph2D* Instance();

    // Specimen clipboard text of the list that last had the focus.
    QString ProcessCopyString();
    // Adds the specimens of specimen clipboard text.
    void ProcessPasteString(const QString& text);

private:
    WinGraph2D();
};
