/*
 * Builds the light-specimen window on the common measuring form and passes its open, close, start,
 * measure and timer events to WindowControl under the Light kind. A single holder keeps the
 * instance, and moves of the window are recorded in the application's window positions.
 */
#include "measure/WinMeasSpecEmis.h"

#include "measure/WindowControl.h"
#include "settings/AppWindowPositions.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

namespace {

SingleWindow<WinMeasSpecEmis> gWinMeasSpecEmisInstance;
constexpr auto kWinMeasSpecEmisKind = WindowPolicy::MeasureWindowKind::Light;

} // namespace

WinMeasSpecEmis* WinMeasSpecEmis::Instance()
{
    // Opening is a separate callback, so the constructor alone leaves a window unopened.
    return gWinMeasSpecEmisInstance.Instance([] { return new WinMeasSpecEmis; }, [](WinMeasSpecEmis& w) { w.Event_Open(); });
}

WinMeasSpecEmis* WinMeasSpecEmis::Existing() { return gWinMeasSpecEmisInstance.Existing(); }

WinMeasSpecEmis::WinMeasSpecEmis()
{
    gWinMeasSpecEmisInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecEmis"));
    setWindowTitle(QStringLiteral("Measure Light Specimens"));
    SetContentSize(340, 615, false);
    // The form has to be created before the lines below, which move and fill its controls.
    CreateSpecimenForm({105, 250, 360, 108, 470, 110, 585, false});
    WindowControl::PlaceInfoColumns(GroupBox1, 22, 100, 126, 194);
    TxtExampleId->setText(QStringLiteral("Untitled-0"));
    TxtMeasureNum->setText(QString::fromUtf8(WindowPolicy::PolicyOf(kWinMeasSpecEmisKind).initialProgress));

    // Routing: the Lighting window's test light sources sit between the
    // current collection and the Difference window.
    const QPoint routing(10, 470);
    ChkLighting = FormControls::MakeCheck(GroupBox2, "ChkLighting", routing, 22, 509, 200, 20,
                                          "Lighting - Test light sources", false, false);
    // The Difference row moves down a row; its caption keeps the width it needs.
    ChkDifference->move(ChkDifference->x(), 531 - routing.y());
    PopRouteDiff->move(PopRouteDiff->x(), 532 - routing.y());
    // Each call links one pair, so together they place ChkLighting between CheckBox1 and
    // PopRouteDiff.
    setTabOrder(ChkDifference, CheckBox1);
    setTabOrder(CheckBox1, ChkLighting);
    setTabOrder(ChkLighting, PopRouteDiff);
}

void WinMeasSpecEmis::Event_Open()
{
    // The naming and count fields are set up before WindowControl opens the window.
    OpenNamingAndCount();
    WindowControl::Open(*this, kWinMeasSpecEmisKind);
}

void WinMeasSpecEmis::Event_Close() { WindowControl::Close(*this, kWinMeasSpecEmisKind); }

void WinMeasSpecEmis::Event_Moved()
{
    // For a top-level window x() and y() include the frame, which matches move() but not
    // setGeometry().
    WindowPositions* a = appWindowPositions();
    a->WMeasSpecEmisLeft = x();
    a->WMeasSpecEmisTop = y();
}

void WinMeasSpecEmis::BtnStartStop_Action() { WindowControl::StartStop(*this, kWinMeasSpecEmisKind); }

void WinMeasSpecEmis::BtnMeasure_Action() { WindowControl::Measure(*this, kWinMeasSpecEmisKind); }

void WinMeasSpecEmis::Timer1_Action() { WindowControl::Tick(*this, kWinMeasSpecEmisKind); }
