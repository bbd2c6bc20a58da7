#include "instruments/InstrumentSession.h"

#include "instruments/InstrumentRules.h"
#include "specimen/SpectrumType.h"

namespace {

MeasuringConditions InForce(const InstrumentSession& s)
{
    return {s.InstrumentFilter, s.InstrumentGeometry, s.InstrumentAperture, s.InstrumentIlluminant};
}

} // namespace

void RecordCalibratedConditions(InstrumentSession& session, int64_t spectrumType)
{
    if (SpectrumType::Known(spectrumType))
        session.CalibratedConditions[static_cast<std::size_t>(spectrumType)] = InForce(session);
}

void ForgetCalibratedConditions(InstrumentSession& session)
{
    session.CalibratedConditions = {};
}

MeasuringConditions ConditionsFor(const InstrumentSession& session, int64_t spectrumType)
{
    // The last type calibrated reads what is in force, so a condition edited
    // since its calibration reaches its readings as before.
    if (!SpectrumType::Known(spectrumType) || InstrumentRules::SpectrumTypeCode(session.SpecimenType) == spectrumType)
        return InForce(session);
    const std::optional<MeasuringConditions>& own = session.CalibratedConditions[static_cast<std::size_t>(spectrumType)];
    return own ? *own : InForce(session);
}
