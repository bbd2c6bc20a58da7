#include "charts/ChartPolling.h"

#include "common/TextCompare.h"

namespace ChartPolling {

namespace {

bool Is(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

bool IsI1Pro3(std::string_view name) { return Is(name, "i1Pro3(LA)") || Is(name, "i1Pro3(SA)"); }

// The i1Pro, i1Pro3 and MYIRO-1 members by measurement condition; only the
// i1Pro3(LA) measures M3.
Call ByCondition(std::string_view instrument, std::string_view illuminant)
{
    const bool three = Is(illuminant, "M0+M1+M2");
    if (Is(instrument, "i1Pro"))
        return {three ? Acquisition::GetSpecimeni1_M0M1M2 : Acquisition::GetSpecimeni1};
    if (Is(instrument, "i1Pro3(LA)") && !three && Is(illuminant, "M3"))
        return {Acquisition::GetSpecimeni1Pro3_M3};
    if (IsI1Pro3(instrument))
        return {three ? Acquisition::GetSpecimeni1Pro3_M0M1M2 : Acquisition::GetSpecimeni1Pro3};
    if (Is(instrument, "MYIRO-1"))
        return {three ? Acquisition::GetSpecimen_M0M1M2 : Acquisition::GetSpecimen};
    return {};
}

// The XTH's data for a geometry: 0 SCI, 1 SCE, -1 for none.
int64_t XthSelector(std::string_view geometry)
{
    if (Is(geometry, "Sphere-SCI"))
        return 0;
    if (Is(geometry, "Sphere-SCE"))
        return 1;
    return -1;
}

} // namespace

std::string Name(Acquisition a)
{
    switch (a) {
    case Acquisition::None: return "";
    case Acquisition::GetSpecimeni1: return "GetSpecimeni1";
    case Acquisition::GetSpecimeni1_M0M1M2: return "GetSpecimeni1_M0M1M2";
    case Acquisition::GetSpecimeni1Pro3: return "GetSpecimeni1Pro3";
    case Acquisition::GetSpecimeni1Pro3_M0M1M2: return "GetSpecimeni1Pro3_M0M1M2";
    case Acquisition::GetSpecimeni1Pro3_M3: return "GetSpecimeni1Pro3_M3";
    case Acquisition::GetSpecimenPRxxx: return "GetSpecimenPRxxx";
    case Acquisition::GetSpecimenSpectrolino: return "GetSpecimenSpectrolino";
    case Acquisition::GetSpecimenFD7: return "GetSpecimenFD7";
    case Acquisition::GetSpecimenXTH: return "GetSpecimenXTH";
    case Acquisition::GetSpecimen_eXact: return "GetSpecimen_eXact";
    case Acquisition::GetSpecimen_eXact_M0M2M3: return "GetSpecimen_eXact_M0M2M3";
    case Acquisition::GetSpecimen: return "GetSpecimen";
    case Acquisition::GetSpecimen_M0M1M2: return "GetSpecimen_M0M1M2";
    }
    return "";
}

std::string Family(std::string_view instrumentName)
{
    if (instrumentName.size() >= 2 && Is(instrumentName.substr(0, 2), "PR"))
        return "Photo Research";
    return std::string(instrumentName);
}

Signal ReflTickSignal(std::string_view instrument)
{
    if (Is(instrument, "ColorEye XTH"))
        return Signal::XthReply;
    if (Is(instrument, "eXact"))
        return Signal::eXactDataReady;
    if (Is(instrument, "FD-7") || Is(instrument, "Spectrolino"))
        return Signal::Every;
    if (Is(instrument, "i1Pro"))
        return Signal::I1Button;
    if (IsI1Pro3(instrument))
        return Signal::I1Pro3Button;
    if (Is(instrument, "MYIRO-1"))
        return Signal::MyiroCompleted;
    return Signal::None;
}

Call ReflTickCall(std::string_view instrument, std::string_view geometry, std::string_view illuminant,
                  std::string_view filter)
{
    if (Is(instrument, "ColorEye XTH")) {
        const int64_t selector = XthSelector(geometry);
        return selector < 0 ? Call{} : Call{Acquisition::GetSpecimenXTH, selector};
    }
    if (Is(instrument, "eXact")) {
        if (Is(illuminant, "A")) {
            const std::string_view filters[] = {"None", "UV-Cut", "Polarizer"};
            for (int64_t set = 0; set < 3; ++set)
                if (Is(filter, filters[set]))
                    return {Acquisition::GetSpecimen_eXact, set};
            return {};
        }
        if (Is(illuminant, "D50"))
            return {Acquisition::GetSpecimen_eXact, 0};
        if (Is(illuminant, "M0+M2+M3"))
            return {Acquisition::GetSpecimen_eXact_M0M2M3};
        return {};
    }
    if (Is(instrument, "FD-7"))
        return {Acquisition::GetSpecimenFD7};
    if (Is(instrument, "Spectrolino"))
        return {Acquisition::GetSpecimenSpectrolino};
    return ByCondition(instrument, illuminant);
}

Call ReflMeasureCall(std::string_view instrument, std::string_view geometry, std::string_view illuminant)
{
    const std::string family = Family(instrument);
    if (Is(family, "ColorEye XTH")) {
        const int64_t selector = XthSelector(geometry);
        return selector < 0 ? Call{} : Call{Acquisition::GetSpecimenXTH, selector};
    }
    if (family == "Photo Research")
        return {Acquisition::GetSpecimenPRxxx};
    if (Is(family, "Spectrolino"))
        return {Acquisition::GetSpecimenSpectrolino};
    if (Is(family, "MYIRO-1"))
        return {}; // started through the instrument object, collected by a tick
    return ByCondition(family, illuminant);
}

Signal TransTickSignal(std::string_view instrument)
{
    if (Is(instrument, "i1Pro"))
        return Signal::I1Button;
    if (IsI1Pro3(instrument))
        return Signal::I1Pro3Button;
    return Signal::None;
}

Call TransTickCall(std::string_view instrument)
{
    if (Is(instrument, "i1Pro"))
        return {Acquisition::GetSpecimeni1};
    if (IsI1Pro3(instrument))
        return {Acquisition::GetSpecimeni1Pro3};
    return {};
}

Call TransMeasureCall(std::string_view instrument)
{
    if (Family(instrument) == "Photo Research")
        return {Acquisition::GetSpecimenPRxxx};
    return TransTickCall(instrument);
}

int64_t XthTriggerCode(std::string_view geometry, std::string_view aperture)
{
    const bool five = Is(aperture, "5 mm"), ten = Is(aperture, "10 mm");
    if (!five && !ten)
        return 0;
    if (Is(geometry, "Sphere-SCI"))
        return five ? 2 : 4;
    if (Is(geometry, "Sphere-SCE"))
        return five ? 1 : 8;
    if (Is(geometry, "Sphere-SCI+SCE"))
        return five ? 3 : 12;
    return 0;
}

int64_t XthReadCode(std::string_view geometry, std::string_view aperture)
{
    return XthSelector(geometry) < 0 ? 0 : XthTriggerCode(geometry, aperture);
}

bool XthGeometryRefused(std::string_view instrument, std::string_view geometry)
{
    return Is(instrument, "ColorEye XTH") && Is(geometry, "Sphere-SCI+SCE");
}

} // namespace ChartPolling
