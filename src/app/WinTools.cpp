/*
 * Builds a narrow palette of stacked buttons and turns clicks into tool windows brought to the
 * front. Most handlers only fetch their window and raise it, while the measuring ones first see to
 * it that a document window exists and then go through ShowMeasuringWindows(), which the start
 * window calls too. That function decides from state kept in the App object: whether an instrument
 * is connected, its spectrum type, and which kind of measuring request is waiting. The palette
 * also writes its own position back to the App object whenever it moves.
 */
#include "app/WinTools.h"

#include "app/App.h"
#include "calculator/WinCalculate.h"
#include "charts/WinDefineChart.h"
#include "charts/WinMeasChartEmisMon.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "collection/WinCollection.h"
#include "collection/WinMakeLightSource.h"
#include "dialogs/WinMakeImageFromSpecimens.h"
#include "difference/WinDifference.h"
#include "collection/WinGraph2D.h"
#include "instruments/WinInstrument.h"
#include "lighting/WinLighting.h"
#include "lighting/WinMetamerism.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "search/WinSearch.h"
#include "ui/SingleWindow.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {
SingleWindow<WinTools> gWinTools;

void ToolWindowToFront(QWidget* w) { ShowInFront(w); }
} // namespace

WinTools* WinTools::Instance()
{
    return gWinTools.Instance([] { return new WinTools; }, [](WinTools& w) { w.show(); });
}

WinTools* WinTools::Existing() { return gWinTools.Existing(); }

WinTools::WinTools() : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WinTools"));
    setWindowTitle(QStringLiteral("Tools"));
    WindowRegistry::setPassedOverAfterClose(this);
    WindowRegistry::setMessagesOverFrontDocument(this);
    SetContentSize(110, 351, false);

    // Takes the member pointer by reference, so one call both creates a button and fills its
    // field; this must come before the connect() calls below, which use those fields. Rows are 27
    // pixels high, so each top is a multiple of 27.
    auto make = [this](QPushButton*& button, const char* name, const char* caption, const char* tip, int top,
                       bool visible) {
        button = new QPushButton(QString::fromUtf8(caption), Content());
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromUtf8(tip));
        button->setGeometry(0, top, 110, 27);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        QFont font = button->font();
        font.setPixelSize(10);  // the small system font at size 10, in points at 72 dpi
        button->setFont(font);
        // A child set visible here appears only once the palette itself is shown, while one hidden
        // here stays hidden when that happens.
        button->setVisible(visible);
    };
    // The thirteen rows fill the content height exactly: 13 * 27 = 351. The visible buttons take
    // tops 0 to 216 and so end at 243; the hidden ones keep their places below. A new row needs a
    // larger height in SetContentSize() as well.
    make(BvlPaper, "BvlPaper", "Paper", "Analyze paper", 270, false);
    make(BvlMetamerism, "BvlMetamerism", "MI", "Calculate metamerism and color inconstancy indices", 297, false);
    make(BvlGamut, "BvlGamut", "Gamut", "Gamut", 324, false);
    make(BvlMeasSpec, "BvlMeasSpec", "Measure Specimens", "Measure specimens", 0, true);
    make(BvlMeasChart, "BvlMeasChart", "Measure Chart", "Measure a chart", 27, true);
    make(BvlDefChart, "BvlDefChart", "Create/Edit Chart", "Create or edit a chart", 54, true);
    make(BvlGraph2D, "BvlGraph2D", "Graph", "Graph colorimetric values", 81, true);
    make(BvlLight, "BvlLight", "Lighting", "Analyze lights", 108, true);
    make(BvlCalculate, "BvlCalculate", "Calculator", "Calculate with spectra", 135, true);
    make(BvlDifference, "BvlDifference", "Difference", "Calculate color differences", 162, true);
    make(BvlSearch, "BvlSearch", "Spectral Search", "Search for spectral matches", 189, true);
    make(BvlMakeLightSource, "BvlMakeLightSource", "Create Light Source", "Create an illuminant specimen", 216, true);
    make(BvlMakeChartImage, "BvlMakeChartImage", "Spec->Image", "Create an image from specimens", 243, false);

    connect(BvlPaper, &QPushButton::clicked, this, &WinTools::BvlPaper_Action);
    connect(BvlMetamerism, &QPushButton::clicked, this, &WinTools::BvlMetamerism_Action);
    connect(BvlMeasSpec, &QPushButton::clicked, this, &WinTools::BvlMeasSpec_Action);
    connect(BvlMeasChart, &QPushButton::clicked, this, &WinTools::BvlMeasChart_Action);
    connect(BvlDefChart, &QPushButton::clicked, this, &WinTools::BvlDefChart_Action);
    connect(BvlGraph2D, &QPushButton::clicked, this, &WinTools::BvlGraph2D_Action);
    connect(BvlLight, &QPushButton::clicked, this, &WinTools::BvlLight_Action);
    connect(BvlCalculate, &QPushButton::clicked, this, &WinTools::BvlCalculate_Action);
    connect(BvlDifference, &QPushButton::clicked, this, &WinTools::BvlDifference_Action);
    connect(BvlSearch, &QPushButton::clicked, this, &WinTools::BvlSearch_Action);
    connect(BvlMakeLightSource, &QPushButton::clicked, this, &WinTools::BvlMakeLightSource_Action);
    connect(BvlMakeChartImage, &QPushButton::clicked, this, &WinTools::BvlMakeChartImage_Action);
}

void WinTools::BvlPaper_Action() {}

void WinTools::BvlMetamerism_Action() { ToolWindowToFront(WinMetamerism::Instance()); }

bool WinTools::BvlGamut_MouseDown(int, int) { return false; }

void WinTools::BvlMeasSpec_Action()
{
    // A document window already in front is kept; a new collection is made only where there is
    // none. This comes before the measuring windows are shown, so that they end up over it.
    if (!App::GetFrontDocWindow())
        app()->NewCollectionWindow();
    ShowMeasuringWindows(false);
}

void WinTools::BvlMeasChart_Action()
{
    if (!App::GetFrontDocWindow())
        app()->NewCollectionWindow();
    ShowMeasuringWindows(true);
}

// These handlers work without a collection window, so they make none, unlike the measuring and
// light source handlers.
void WinTools::BvlDefChart_Action() { ToolWindowToFront(WinDefineChart::Instance()); }
void WinTools::BvlGraph2D_Action() { ToolWindowToFront(WinGraph2D::Instance()); }
void WinTools::BvlLight_Action() { ToolWindowToFront(WinLighting::Instance()); }
void WinTools::BvlCalculate_Action() { ToolWindowToFront(WinCalculate::Instance()); }
void WinTools::BvlDifference_Action() { ToolWindowToFront(WinDifference::Instance()); }
void WinTools::BvlSearch_Action() { ToolWindowToFront(WinSearch::Instance()); }
void WinTools::BvlMakeChartImage_Action() { ToolWindowToFront(WinMakeImageFromSpecimens::Instance()); }

void WinTools::BvlMakeLightSource_Action()
{
    app()->NewCollectionWindow();
    ToolWindowToFront(WinMakeLightSource::Instance());
}

// Ends in one of three ways: a waiting request of the other kind leaves just the connection window
// in front, a connected instrument gets its measuring window, and otherwise the request is noted
// in a flag. The flags are only set here, never cleared.
void WinTools::ShowMeasuringWindows(bool chart)
{
    App* a = app();
    WinInstrument* connection = WinInstrument::Instance();
    // Each kind looks at the other kind's flag. Say a specimen request came with no instrument
    // connected and set MeasSpecSelected: a chart request then finds it true, raises the
    // connection window and returns with MeasChartSelected untouched. The test comes before the
    // one for a connected instrument, so a waiting request holds back the other kind even then.
    if (chart ? a->MeasSpecSelected : a->MeasChartSelected) {
        ToolWindowToFront(connection);
        return;
    }
    if (a->InstrumentConnected) {
        ToolWindowToFront(connection);
        if (chart) {
            // Types 1, 3 and 4 have a chart window. Type 0 has one for specimens only, so a chart
            // request with type 0 falls to the default and leaves the connection window alone in
            // front. Each window opens at the position the App object holds for it.
            switch (a->SpectrumType) {
            case 1: WinMeasChartEmisMon::Instance()->ShowAt(a->WMeasChartEmisMonLeft, a->WMeasChartEmisMonTop); break;
            case 3: WinMeasChartRefl::Instance()->ShowAt(a->WMeasChartReflLeft, a->WMeasChartReflTop); break;
            case 4: WinMeasChartTrans::Instance()->ShowAt(a->WMeasChartTransLeft, a->WMeasChartTransTop); break;
            default: break;
            }
        } else {
            switch (a->SpectrumType) {
            case 0: WinMeasSpecEmis::Instance()->ShowAt(a->WMeasSpecEmisLeft, a->WMeasSpecEmisTop); break;
            case 1: WinMeasSpecEmisMon::Instance()->ShowAt(a->WMeasSpecEmisMonLeft, a->WMeasSpecEmisMonTop); break;
            case 3: WinMeasSpecRefl::Instance()->ShowAt(a->WMeasSpecReflLeft, a->WMeasSpecReflTop); break;
            case 4: WinMeasSpecTrans::Instance()->ShowAt(a->WMeasSpecTransLeft, a->WMeasSpecTransTop); break;
            default: break;
            }
        }
        return;
    }
    // Reached only with no instrument connected and no request of the other kind waiting. Asking
    // again for the same kind sets the same flag once more and shows the connection window again.
    if (chart)
        a->MeasChartSelected = true;
    else
        a->MeasSpecSelected = true;
    connection->ShowAt(a->WInstrumentLeft, a->WInstrumentTop);
}

void WinTools::Event_Moved()
{
    // Moves can arrive while there is no application object, and are then not recorded. For a
    // top-level window x() and y() include the frame, as move() expects, so the stored pair can be
    // given back to it unchanged.
    if (App* a = app()) {
        a->WToolsLeft = x();
        a->WToolsTop = y();
    }
}

void WinTools::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    Event_Moved();
}

// Qt hides a window only if its close event is accepted, so an ignored one leaves the palette on
// screen.
void WinTools::closeEvent(QCloseEvent* event)
{
    // The palette has no close button and stays until the application quits.
    if (QCoreApplication::closingDown())
        event->accept();
    else
        event->ignore();
}
