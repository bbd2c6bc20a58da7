#include "charts/ChartPolling.h"

#include "common/TextCompare.h"

namespace ChartPolling {

using MeasureRules::Acquisition;
using MeasureRules::TickQuery;

MeasureRules::TickPlan TransmissiveTick(std::string_view instrumentName)
{
    if (EqualsIgnoringCase(instrumentName, "i1Pro"))
        return {TickQuery::I1Button, Acquisition::I1};
    if (EqualsIgnoringCase(instrumentName, "i1Pro3(LA)") || EqualsIgnoringCase(instrumentName, "i1Pro3(SA)"))
        return {TickQuery::I1Pro3Button, Acquisition::I1Pro3};
    return {};
}

Acquisition TransmissiveMeasure(std::string_view instrumentName)
{
    if (MeasureRules::MeasureInstrumentName(instrumentName) == "Photo Research")
        return Acquisition::PRxxx;
    return TransmissiveTick(instrumentName).acquisition;
}

bool XthGeometryRefused(std::string_view instrumentName, std::string_view geometry)
{
    return EqualsIgnoringCase(instrumentName, "ColorEye XTH") && EqualsIgnoringCase(geometry, "Sphere-SCI+SCE");
}

} // namespace ChartPolling
