#pragma once
// The "Calculate" window (its form and behaviour are still to come).
#include "app/AppWindow.h"

#include <QString>

#include <cstdint>

class WinCalculate : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinCalculate* Instance();

    int64_t SelectedList = 0;
    // Specimen clipboard text of the list that last had the focus.
    QString ProcessCopyString();
    // Adds the specimens of specimen clipboard text.
    void ProcessPasteString(const QString& text);

private:
    WinCalculate();
};
