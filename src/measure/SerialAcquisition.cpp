/*
 * Takes a PRxxx reading, decides whether it may be used, and turns raw spectra into the values a
 * specimen is filed with. TakePRxxxReading accepts a reading only after its status, accessory,
 * parse and wavelength grid have passed, and then records that grid in PRxxx::prnminc and prnpts.
 * Later readings of the same series are compared with this shared pair. PRxxxRelativeReading
 * divides by the session's reference, while the Spectrolino conditioning works on its arguments
 * alone.
 */
#include "measure/SerialAcquisition.h"

#include "common/TextCompare.h"
#include "instruments/PRxxx.h"
#include "measure/Series.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

// The message is filled in even when the accessory fits, so it means something only when the
// result is false.
bool PRxxxAccessoryFits(int64_t type, const std::string& name, std::string& message, bool anyMsLens)
{
    // "MS-5" passes only with anyMsLens set; without it the name must be "MS-75", in either case
    // of letters.
    auto lens = [&] { return anyMsLens ? StartsWithIgnoringCase(name, "MS") : EqualsIgnoringCase(name, "MS-75"); };
    switch (type) {
    case SpectrumType::Reflective:
        message = "The MS-75 lens must be mounted and selected for reflective measurements.";
        return lens();
    case SpectrumType::Transmissive:
        message = "The MS-75 lens must be mounted and selected for transmissive measurements.";
        return lens();
    case SpectrumType::Light:
        message = "The CR-xxx must be mounted and selected for emissive light measurements.";
        return StartsWithIgnoringCase(name, "CR");
    default:
        // The monitor window names the reflective lens: any lens serves it.
        message = "The MS-75 lens must be mounted and selected for reflective measurements.";
        return StartsWithIgnoringCase(name, "MS");
    }
}

bool PRxxxReferenceReady(int64_t type, const InstrumentSession& session, std::string& message)
{
    // Without its reference a relative reading would divide by nothing.
    if (RelativeReferenceReady(session, message))
        return true;
    if (type == SpectrumType::Reflective)
        message = "The Photo Research instrument has not been calibrated. Calibrate it before measuring reflective "
                  "specimens.";
    return false;
}

bool TakePRxxxReading(int64_t type, bool anyMsLens, bool continuing, const InstrumentSession& session, PRxxx::Reading& r,
                      std::string& message)
{
    const bool relative = type == SpectrumType::Reflective || type == SpectrumType::Transmissive;
    const bool parsed = PRxxx::ParseReading(PRxxx::PRxxx_Exchange("M5", PRxxx::kReadingLimit), r, message, relative);
    // The status is tested before the parse result, so the instrument's own error replaces any
    // parsing message.
    if (r.Status != 0) {
        message = PRxxx::PRxxx_Error(r.Status);
        return false;
    }
    const std::string accessory = PRxxx::AccessoryName(r.Accessory);
    if (accessory.empty())
        return false;
    // A separate string keeps a fitting accessory from overwriting the message the parse may have
    // left.
    if (std::string wrongAccessory; !PRxxxAccessoryFits(type, accessory, wrongAccessory, anyMsLens)) {
        message = wrongAccessory;
        return false;
    }
    if (!parsed)
        return false;
    // Readings are divided by the reference point by point and averaged so.
    const Specimen* ref = relative && session.RelSpecimen ? session.RelSpecimen.get() : nullptr;
    // A 101-point reading in steps of 4 is refused against a 201-point reference in steps of 2. A
    // reference whose DataInc is 0 skips this comparison.
    const bool offReference = ref && ref->DataInc > 0 && (ref->DataInc != r.Increment || ref->NumData != r.Points);
    const bool offSeries = continuing && (r.Points != PRxxx::prnpts || r.Increment != PRxxx::prnminc);
    if (offReference || offSeries) {
        message = kPRxxxOtherGrid;
        return false;
    }
    // Stored only now, so a refused reading leaves the grid of the series under way unchanged.
    PRxxx::prnminc = r.Increment;
    PRxxx::prnpts = r.Points;
    return true;
}

std::vector<double> PRxxxRelativeReading(const std::vector<double>& values, int64_t increment, int64_t type,
                                         const InstrumentSession& session)
{
    std::vector<double> x(values.size(), 0.0);
    if (!session.RelSpecimen)
        return x;
    const Specimen& ref = *session.RelSpecimen;
    const Spectrum1nm::Values grid = ref.Data1nm.Read();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The reference values are indexed by offset, its deviations by point: with increment 2,
        // point 5 uses grid[10] and DataStdDev[5]. Points past the grid's end stay 0.
        const std::size_t nm = i * static_cast<std::size_t>(increment);
        if (nm >= grid.size())
            break;
        const double refValue = grid[nm];
        const double refStdDev = ref.DataStdDev[i];
        if (type == SpectrumType::Transmissive)
            x[i] = RelativeTransmittance(values[i], 1, refValue, refStdDev, session.RelSpecimenThreshold);
        else if (ReferenceUsable(refValue, refStdDev, session.RelSpecimenThreshold))
            x[i] = values[i] / refValue;
    }
    return x;
}

std::vector<double> ConditionSpectrolinoReading(const std::vector<double>& raw, int64_t type,
                                                const std::string& filter)
{
    std::vector<double> x = raw;
    if ((type == SpectrumType::Reflective || type == SpectrumType::Light) && EqualsIgnoringCase(filter, "UV-Cut")) {
        // The first two points are zeroed, so 5, 6, 7 becomes 0, 0, 7; shorter readings are
        // guarded by the size test.
        for (std::size_t i = 0; i < 2 && i < x.size(); ++i)
            x[i] = 0.0;
    }
    if (type == SpectrumType::Monitor)
        for (double& v : x)
            v /= 1000.0;
    return x;
}
