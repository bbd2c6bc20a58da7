#include "measure/WinMeasSpecTrans.h"

#include "settings/AppWindowPositions.h"
#include "measure/WindowControl.h"
#include "ui/SingleWindow.h"

#include <QPointer>

namespace {
SingleWindow<WinMeasSpecTrans> gInstance;
constexpr auto kKind = WindowPolicy::MeasureWindowKind::Transmissive;
}

WinMeasSpecTrans* WinMeasSpecTrans::Instance()
{
    return gInstance.Instance([] { return new WinMeasSpecTrans; }, [](WinMeasSpecTrans& w) { w.Event_Open(); });
}

WinMeasSpecTrans* WinMeasSpecTrans::Existing() { return gInstance.Existing(); }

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
    WindowControl::Open(*this, kKind);
}

void WinMeasSpecTrans::Event_Close() { WindowControl::Close(*this, kKind); }

void WinMeasSpecTrans::Event_Moved()
{
    WindowPositions* a = appWindowPositions();
    a->WMeasSpecTransLeft = x();
    a->WMeasSpecTransTop = y();
}

void WinMeasSpecTrans::BtnStartStop_Action() { WindowControl::StartStop(*this, kKind); }

void WinMeasSpecTrans::BtnMeasure_Action() { WindowControl::Measure(*this, kKind); }

void WinMeasSpecTrans::Timer1_Action() { WindowControl::Tick(*this, kKind); }
