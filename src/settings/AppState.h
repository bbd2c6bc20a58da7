#pragma once
// Every user setting and the run-time state that the windows share, made of
// the parts the domains read (collection, difference, search and report
// defaults, graph style, display items, monitor profile, working space,
// instrument session, window positions): code outside settings/ takes the part it
// needs, never the whole.
// The application object inherits it (class App : public QObject, public
// AppState) and makes itself the running settings; a window reads and writes
// the part it needs through that part's header (appCollectionDefaults()->
// CollObserver in settings/AppCollectionDefaults.h and the like). It is plain
// standard C++ so the preferences file can be read and written, and tested,
// without a window.
//
// Defaults are the values a fresh object holds; SetStartUpValues() gives the
// values start-up sets before the preferences file is read.
#include "settings/GraphStyle.h"
#include "settings/ReportDefaults.h"
#include "settings/SearchDefaults.h"
#include "settings/WindowPositions.h"
// The parts the core's own code reads live beside it.
#include "collection/CollectionDefaults.h"
#include "collection/DisplayItems.h"
#include "colour/MonitorProfile.h"
#include "colour/WorkingSpace.h"
#include "common/Array2D.h"
#include "common/Color.h"
#include "difference/DifferenceDefaults.h"
#include "instruments/InstrumentSession.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Specimen;

struct AppState : DisplayItems,
                  CollectionDefaults,
                  DifferenceDefaults,
                  GraphStyle,
                  MonitorProfile,
                  WorkingSpace,
                  InstrumentSession,
                  WindowPositions,
                  SearchDefaults,
                  ReportDefaults {
    // --- Other shared state ---
    int64_t mWinID = 0;      // collection windows created in this run
    std::string DecimalChar; // the locale's decimal separator, found at start-up
    std::vector<std::filesystem::path> RecentCollections; // newest first, at most 20

    // The start-up values set before the preferences file is read: window
    // counter 0, measuring and connection windows at 151, 40, no instrument,
    // working and monitor space sRGB with the D65 white, and new empty
    // Photo Research and relative references, neither defined. DecimalChar is
    // left to the caller, which knows the locale.
    void SetStartUpValues();
};
