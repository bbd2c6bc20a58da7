/*
 * Hands every button, timer, open and close event to the shared WindowControl functions with the
 * Transmissive kind, so WindowPolicy settles what each does. Measure and Tick are templates on the
 * window's class, and passing *this keeps that class for the acquisition they run.
 */
#include "measure/WinMeasSpecTrans.h"

#include "settings/AppWindowPositions.h"
#include "measure/WindowControl.h"
#include "ui/SingleWindow.h"

#include <QPointer>

namespace {
SingleWindow<WinMeasSpecTrans> gWinMeasSpecTransInstance;
constexpr auto kWinMeasSpecTransKind = WindowPolicy::MeasureWindowKind::Transmissive;
}

WinMeasSpecTrans* WinMeasSpecTrans::Instance()
{
    return gWinMeasSpecTransInstance.Instance([] { return new WinMeasSpecTrans; }, [](WinMeasSpecTrans& w) { w.Event_Open(); });
}

WinMeasSpecTrans* WinMeasSpecTrans::Existing() { return gWinMeasSpecTransInstance.Existing(); }

WinMeasSpecTrans::WinMeasSpecTrans()
{
    gWinMeasSpecTransInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecTrans"));
    setWindowTitle(QStringLiteral("Measure Transmissive Specimens"));
    SetContentSize(340, 622, false);
    CreateSpecimenForm({105, 252, 363, 110, 480, 99, 590, false});
}

void WinMeasSpecTrans::Event_Open()
{
    OpenNamingAndCount();
    WindowControl::Open(*this, kWinMeasSpecTransKind);
}

// Closing puts the caption back to "Start", because this kind's policy sets stopOnClose. StartStop
// chooses its branch by that caption, so the next press starts.
void WinMeasSpecTrans::Event_Close() { WindowControl::Close(*this, kWinMeasSpecTransKind); }

void WinMeasSpecTrans::Event_Moved()
{
    WindowPositions* a = appWindowPositions();
    a->WMeasSpecTransLeft = x();
    a->WMeasSpecTransTop = y();
}

void WinMeasSpecTrans::BtnStartStop_Action() { WindowControl::StartStop(*this, kWinMeasSpecTransKind); }

void WinMeasSpecTrans::BtnMeasure_Action() { WindowControl::Measure(*this, kWinMeasSpecTransKind); }

void WinMeasSpecTrans::Timer1_Action() { WindowControl::Tick(*this, kWinMeasSpecTransKind); }
