// The eXact in the reflective window: the spectral set of the condition,
// read whenever the instrument reports a measurement ready.
#include "common/Platform.h"
#include "instruments/eXactModule.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionGrids.h"
#include "measure/WinMeasSpecRefl.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using namespace AcquisitionCycle;
using AcquisitionGrids::ReadingKind;

void WinMeasSpecRefl::GetSpecimen_eXact(int64_t set)
{
    Run(*this, [&] {
        // A set the reading does not hold would come back as zeros.
        const int64_t count = eXactModule::eXact_GetSpectralSetCount();
        if (set < 0 || set >= count) {
            platform().MsgBox(eXactModule::MissingSetMessage(count, set));
            Halt(*this);
            return;
        }
        Completion c;
        c.Grid = AcquisitionGrids::GridOf(ReadingKind::eXact);
        c.RouteTo = Route::Difference;
        std::vector<double> reading(static_cast<std::size_t>(c.Grid.NumData), 0.0);
        eXactModule::eXact_GetSpectrum(set, reading);
        TakeReading(*this, series, reading, c);
    });
}
