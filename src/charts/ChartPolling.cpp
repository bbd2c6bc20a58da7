/*
 * Maps instrument names to what the chart windows poll on a tick and which acquisition a Measure
 * press runs. TransmissiveMeasure handles the cases that differ on a press and otherwise takes the
 * acquisition of the tick plan, so an instrument added to TransmissiveTick is also measured on a
 * press. Except for the trigger call, the functions depend on their arguments alone.
 */
#include "charts/ChartPolling.h"

#include "common/TextCompare.h"
#include "instruments/Spectrolino.h"

namespace ChartPolling {

using MeasureRules::AcquisitionRoutine;
using MeasureRules::TickQuery;

MeasureRules::TickPlan TransmissiveTick(std::string_view instrumentName)
{
    if (EqualsIgnoringCase(instrumentName, "i1Pro"))
        return {TickQuery::I1Button, AcquisitionRoutine::I1};
    if (EqualsIgnoringCase(instrumentName, "i1Pro3(LA)") || EqualsIgnoringCase(instrumentName, "i1Pro3(SA)"))
        return {TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3};
    // Read as in the reflective window: at every tick, and on Measure after a trigger.
    if (EqualsIgnoringCase(instrumentName, "Spectrolino"))
        return {TickQuery::Always, AcquisitionRoutine::Spectrolino};
    // Other names get a default plan, and TransmissiveMeasure passes on its default acquisition.
    return {};
}

AcquisitionRoutine TransmissiveMeasure(std::string_view instrumentName)
{
    if (MeasureRules::MeasureInstrumentName(instrumentName) == "Photo Research")
        return AcquisitionRoutine::PRxxx;
    // Must come before the tick plan is asked, which would answer with the plain Spectrolino
    // reading and skip the trigger.
    if (EqualsIgnoringCase(instrumentName, "Spectrolino"))
        return AcquisitionRoutine::SpectrolinoAfterTrigger;
    return TransmissiveTick(instrumentName).acquisition;
}

AcquisitionRoutine TriggerSpectrolino()
{
    return Spectrolino::Spectrolino_TriggerMeasurement() == 1 ? AcquisitionRoutine::Spectrolino : AcquisitionRoutine::None;
}

bool XthGeometryRefused(std::string_view instrumentName, std::string_view geometry)
{
    return EqualsIgnoringCase(instrumentName, "ColorEye XTH") && EqualsIgnoringCase(geometry, "Sphere-SCI+SCE");
}

} // namespace ChartPolling
