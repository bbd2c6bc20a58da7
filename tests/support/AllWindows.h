/*
 * Collects the application's windows into one vector, then shows each non-null one and reports it
 * to the window registry as activated. The collection window comes from the caller, the others
 * from their classes' Existing or Instance functions. The vector is complete before the first
 * show, so all lookups run before this function makes a window visible. A new window type is
 * covered only once it is added to the list by hand.
 */
#pragma once
// Every window of the application, made and shown as the user would open it,
// for tests that walk them all. Call after App::Event_Open; the collection
// window comes first.
#include "app/App.h"
#include "app/WinAbout.h"
#include "app/WinHelp.h"
#include "app/WinStart.h"
#include "app/WinTools.h"
#include "calculator/WinCalculate.h"
#include "charts/WinDefineChart.h"
#include "charts/WinDefineChartEmisMon.h"
#include "charts/WinDefineChartRefl.h"
#include "charts/WinDefineChartTrans.h"
#include "charts/WinMeasChartEmisMon.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "collection/WinCollection.h"
#include "collection/WinEditData.h"
#include "collection/WinMakeLightSource.h"
#include "colour/WinRGBPrimaries.h"
#include "dialogs/WinImportPRxxx.h"
#include "dialogs/WinMakeImageFromSpecimens.h"
#include "dialogs/WinPRxxxType.h"
#include "difference/WinDiffGraphChart.h"
#include "difference/WinDifference.h"
#include "collection/WinGraph2D.h"
#include "instruments/WinInstrument.h"
#include "lighting/WinLighting.h"
#include "lighting/WinMetamerism.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "preferences/WinPreferences.h"
#include "search/WinSearch.h"
#include "support/TopLevelWindows.h"
#include "ui/WindowRegistry.h"

#include <vector>

// Returns the whole list, null entries included, so a caller walking the result has to test each
// pointer as the loop here does.
inline std::vector<QWidget*> ShowAllWindows(WinCollection* collection)
{
    // A braced list is evaluated left to right, so the windows are fetched in the order written
    // and later shown in that same order.
    std::vector<QWidget*> windows = {
        collection, WinStart::Existing(), WinTools::Existing(), WinAbout::Instance(), WinHelp::Instance(),
        WinCalculate::Instance(), WinDefineChart::Instance(), WinMeasChartEmisMon::Instance(),
        WinMeasChartRefl::Instance(), WinMeasChartTrans::Instance(), WinEditData::Instance(),
        WinMakeLightSource::Instance(), WinRGBPrimaries::Instance(), WinImportPRxxx::Instance(),
        WinMakeImageFromSpecimens::Instance(), WinDifference::Instance(), WinGraph2D::Instance(),
        WinInstrument::Instance(), WinLighting::Instance(), WinMetamerism::Instance(), WinMeasSpecEmis::Instance(),
        WinMeasSpecEmisMon::Instance(), WinMeasSpecRefl::Instance(), WinMeasSpecTrans::Instance(),
        WinPreferences::Instance(), WinSearch::Instance(), WinDefineChartRefl::Instance(),
        WinDefineChartTrans::Instance(), WinDefineChartEmisMon::Instance(), WinPRxxxType::Instance(),
        WinDiffGraphChart::Instance()};
    for (QWidget* w : windows)
        if (w) {
            w->show();
            // Told directly, after show(), so the registry's record does not depend on the desktop
            // giving each window the focus.
            windowRegistry().notifyActivated(w);
        }
    return windows;
}
