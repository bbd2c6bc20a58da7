#include "measure/WindowPolicy.h"

#include "instruments/InstrumentRules.h"

namespace WindowPolicy {

namespace {

bool IsI1Pro3(std::string_view name) { return name == "i1Pro3(LA)" || name == "i1Pro3(SA)"; }

} // namespace

std::string MeasureName(std::string_view instrumentName)
{
    if (InstrumentRules::IsPhotoResearchFamily(instrumentName))
        return "Photo Research";
    return std::string(instrumentName);
}

Reading OnMeasure(MeasureWindowKind kind, std::string_view instrumentName, bool hasDriver)
{
    // The transmissive window never looks at a driver object.
    if (hasDriver && kind != MeasureWindowKind::Transmissive)
        return {Acquisition::StartMeasurement, Gate::Always};
    const std::string name = MeasureName(instrumentName);
    if (name == "i1Pro")
        return {Acquisition::I1, Gate::Always};
    if (IsI1Pro3(name))
        return {Acquisition::I1Pro3, Gate::Always};
    if (name == "Photo Research")
        return {Acquisition::PRxxx, Gate::Always};
    if (name == "Spectrolino" && kind != MeasureWindowKind::Light)
        return {Acquisition::Spectrolino, Gate::SpectrolinoTriggered};
    return {};
}

Reading OnTick(MeasureWindowKind kind, std::string_view instrumentName)
{
    if (instrumentName == "i1Pro")
        return {Acquisition::I1, Gate::I1ButtonPressed};
    if (IsI1Pro3(instrumentName))
        return {Acquisition::I1Pro3, Gate::I1Pro3ButtonPressed};
    // The acquisition itself asks whether a reading or a button press is waiting.
    if (instrumentName == "Spectrolino" && kind != MeasureWindowKind::Light)
        return {Acquisition::Spectrolino, Gate::Always};
    if (instrumentName == "FD-7" && kind == MeasureWindowKind::Light)
        return {Acquisition::FD7, Gate::Always};
    if (instrumentName == "MYIRO-1")
        return {Acquisition::Generic, Gate::MeasureCompleted};
    return {};
}

OpeningButtons Opening(bool connected, std::string_view instrumentName)
{
    if (!connected)
        return {false, false};
    // A Photo Research instrument is read only by Measure.
    if (MeasureName(instrumentName) == "Photo Research")
        return {false, true};
    return {true, false};
}

Drain StartDrain(MeasureWindowKind kind, std::string_view instrumentName)
{
    if (kind != MeasureWindowKind::Transmissive)
        return Drain::None;
    if (instrumentName == "i1Pro")
        return Drain::I1;
    if (IsI1Pro3(instrumentName))
        return Drain::I1Pro3;
    return Drain::None;
}

bool MeasureEnabledAfterStart(MeasureWindowKind kind, std::string_view instrumentName)
{
    return !(kind == MeasureWindowKind::Light && instrumentName == "FD-7");
}

const Policy& PolicyOf(MeasureWindowKind kind)
{
    static const Policy transmissive{400, true, true, "Measure 1 of 1", false, true, false, false};
    static const Policy light{400, false, false, "Measuring 1 of 1", true, false, true, false};
    static const Policy monitor{3000, true, false, "Measuring 1 of 1", true, false, false, true};
    switch (kind) {
    case MeasureWindowKind::Transmissive: return transmissive;
    case MeasureWindowKind::Light: return light;
    case MeasureWindowKind::Monitor: return monitor;
    }
    return transmissive;
}

ProgressWords ProgressOf(MeasureWindowKind kind, Acquisition acquisition)
{
    static constexpr ProgressWords measure{"Measure 1 of ", "Measure "};
    static constexpr ProgressWords measuringFirst{"Measuring 1 of ", "Measure "};
    static constexpr ProgressWords measuring{"Measuring 1 of ", "Measuring "};
    if (kind == MeasureWindowKind::Transmissive)
        return measure;
    switch (acquisition) {
    case Acquisition::I1:
    case Acquisition::I1Pro3: return kind == MeasureWindowKind::Monitor ? measuring : measuringFirst;
    case Acquisition::FD7: return measuringFirst;
    case Acquisition::Generic: return kind == MeasureWindowKind::Monitor ? measuring : measure;
    default: return measure;
    }
}

} // namespace WindowPolicy
