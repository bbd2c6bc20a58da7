/*
 * Answers, from the window kind and instrument name alone, what WindowControl should do at each
 * event: Opening sets the buttons, StartDrain and MeasureEnabledAfterStart serve Start, OnTick
 * serves polling and OnMeasure a press. PolicyOf supplies the fixed differences between the kinds.
 * Nothing here changes state, so the calls need no order.
 */
#include "measure/WindowPolicy.h"

#include "instruments/InstrumentRules.h"

using MeasureRules::AcquisitionRoutine;
using MeasureRules::TickQuery;

namespace WindowPolicy {

using InstrumentRules::IsI1Pro3;

// WindowControl::Measure doesn't ask this when the policy has startsDriverOnMeasure and a driver
// object exists; the driver is started instead.
AcquisitionRoutine OnMeasure(MeasureWindowKind kind, std::string_view instrumentName)
{
    const std::string name = MeasureRules::MeasureInstrumentName(instrumentName);
    if (name == "i1Pro")
        return AcquisitionRoutine::I1;
    if (IsI1Pro3(name))
        return AcquisitionRoutine::I1Pro3;
    if (name == "Photo Research")
        return AcquisitionRoutine::PRxxx;
    if (name == "Spectrolino" && kind != MeasureWindowKind::Light)
        return AcquisitionRoutine::SpectrolinoAfterTrigger;
    return AcquisitionRoutine::None;
}

MeasureRules::TickPlan OnTick(MeasureWindowKind kind, std::string_view instrumentName)
{
    if (instrumentName == "i1Pro")
        return {TickQuery::I1Button, AcquisitionRoutine::I1};
    if (IsI1Pro3(instrumentName))
        return {TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3};
    // These acquisitions ask the instrument themselves whether a reading or a press is waiting.
    if (instrumentName == "Spectrolino" && kind != MeasureWindowKind::Light)
        return {TickQuery::Always, AcquisitionRoutine::Spectrolino};
    if (instrumentName == "FD-7" && kind == MeasureWindowKind::Light)
        return {TickQuery::Always, AcquisitionRoutine::FD7};
    if (instrumentName == "MYIRO-1")
        return {TickQuery::MyiroCompleted, AcquisitionRoutine::Generic};
    // A "PR..." name ends here because the name is not mapped first, as does an FD-7 outside the
    // Light window.
    return {};
}

MeasureRules::OpenControls Opening(bool connected, std::string_view instrumentName)
{
    if (!connected)
        return {false, false, true};
    if (MeasureRules::MeasureInstrumentName(instrumentName) == "Photo Research")
        return {false, true, true};
    return {true, false, true};
}

MeasureRules::Flush StartDrain(MeasureWindowKind kind, std::string_view instrumentName)
{
    // A button press made while the monitor window was stopped is no specimen either.
    if (kind == MeasureWindowKind::Monitor && MeasureRules::MeasureInstrumentName(instrumentName) == "Spectrolino")
        return MeasureRules::Flush::Spectrolino;
    // The transmissive window drains as the reflective one does.
    if (kind != MeasureWindowKind::Transmissive)
        return MeasureRules::Flush::None;
    // Only the flush is taken from the reflective step; its XTH trigger and Measure button change
    // are left out.
    return MeasureRules::ReflectiveStart(instrumentName).flush;
}

bool MeasureEnabledAfterStart(MeasureWindowKind kind, std::string_view instrumentName)
{
    // For an i1Pro, Opening leaves Measure off, Start turns it on through this result, and Stop
    // turns it off again.
    return !(kind == MeasureWindowKind::Light && instrumentName == "FD-7");
}

const Policy& PolicyOf(MeasureWindowKind kind)
{
    // clearLast, clearOnOpen, initialProgress, startsDriverOnMeasure, enableSaveAs,
    // stopOnClose, hideSwatchOnStop, swatchFollowsWindow
    static const Policy transmissive{400, true, "Measure 1 of 1", false, false, true, false, false};
    // The values are positional and the last five are all booleans, so a swapped pair still
    // compiles. Light hides the swatch on Stop, not on closing.
    static const Policy light{400, false, "Measuring 1 of 1", true, true, false, true, false};
    // The reverse of Light: the swatch stays through Stop and goes when the window closes.
    static const Policy monitor{3000, true, "Measuring 1 of 1", true, true, false, false, true};
    switch (kind) {
    case MeasureWindowKind::Transmissive: return transmissive;
    case MeasureWindowKind::Light: return light;
    case MeasureWindowKind::Monitor: return monitor;
    }
    return transmissive;
}

// The words end in a space so that a number can follow. A Light window with an i1Pro gets
// "Measuring 1 of " and then "Measure "; a Monitor window gets "Measuring " for both.
ProgressWords ProgressOf(MeasureWindowKind kind, AcquisitionRoutine acquisition)
{
    static constexpr ProgressWords measure{"Measure 1 of ", "Measure "};
    static constexpr ProgressWords measuringFirst{"Measuring 1 of ", "Measure "};
    static constexpr ProgressWords measuring{"Measuring 1 of ", "Measuring "};
    if (kind == MeasureWindowKind::Transmissive)
        return measure;
    switch (acquisition) {
    case AcquisitionRoutine::I1:
    case AcquisitionRoutine::I1Pro3: return kind == MeasureWindowKind::Monitor ? measuring : measuringFirst;
    case AcquisitionRoutine::FD7: return measuringFirst;
    case AcquisitionRoutine::Generic: return kind == MeasureWindowKind::Monitor ? measuring : measure;
    default: return measure;
    }
}

} // namespace WindowPolicy
