#pragma once
// The "Define Reflective Chart" editor.
#include "charts/WinDefineChartEditor.h"

#include <QPointer>

class WinDefineChartRefl : public WinDefineChartEditor {
    Q_OBJECT
public:
    // The one editor window, created (and opened) when none exists.
    static WinDefineChartRefl* Instance();
    // The open editor, or null.
    static WinDefineChartRefl* Existing();

    bool ChartReflModified() const { return Modified(); }
    void SetChartReflModified() { SetModified(); }
    void ResetChartReflModified() { ResetModified(); }

private:
    WinDefineChartRefl();
};
