#include "measure/WinMeasSpecTrans.h"

#include "app/App.h"

#include <QPointer>

namespace {
QPointer<WinMeasSpecTrans> gInstance;
}

WinMeasSpecTrans* WinMeasSpecTrans::Instance()
{
    if (!gInstance) {
        new WinMeasSpecTrans;
        gInstance->Event_Open();
    }
    return gInstance.data();
}

WinMeasSpecTrans* WinMeasSpecTrans::Existing() { return gInstance.data(); }

WinMeasSpecTrans::WinMeasSpecTrans()
{
    gInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecTrans"));
    setWindowTitle(QStringLiteral("Measure Transmissive Specimens"));
    SetContentSize(340, 622, false);
    CreateSpecimenForm({105, 252, 363, 110, 480, 99, 590, false});
}

void WinMeasSpecTrans::Event_Open()
{
    OpenNamingAndCount();
    nsamples = 1;
    cursample = 1;
}
