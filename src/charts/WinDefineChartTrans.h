#pragma once
// The "Define Transmissive Chart" editor: the reflective editor without
// surfaces.
#include "charts/WinDefineChartEditor.h"

#include <QPointer>

class WinDefineChartTrans : public WinDefineChartEditor {
    Q_OBJECT
public:
    static WinDefineChartTrans* Instance();
    static WinDefineChartTrans* Existing();

    bool ChartTransModified() const { return Modified(); }
    void SetChartTransModified() { SetModified(); }
    void ResetChartTransModified() { ResetModified(); }

private:
    WinDefineChartTrans();
};
