#include "measure/SerialAcquisition.h"

#include "app/AppState.h"
#include "common/TextCompare.h"
#include "measure/Series.h"
#include "specimen/Specimen.h"

bool PRxxxAccessoryFits(int64_t type, const std::string& name, std::string& message)
{
    switch (type) {
    case kReflectiveType:
        message = "The MS-75 lens must be mounted and selected for reflective measurements.";
        return EqualsIgnoringCase(name, "MS-75");
    case kTransmissiveType:
        message = "The MS-75 lens must be mounted and selected for transmissive measurements.";
        return EqualsIgnoringCase(name, "MS-75");
    case kLightType:
        message = "The CR-xxx must be mounted and selected for emissive light measurements.";
        return StartsWithIgnoringCase(name, "CR");
    default:
        // The monitor window names the reflective lens: any lens serves it.
        message = "The MS-75 lens must be mounted and selected for reflective measurements.";
        return StartsWithIgnoringCase(name, "MS");
    }
}

std::vector<double> PRxxxRelativeReading(const std::vector<double>& values, int64_t increment, int64_t type,
                                         const AppState& app)
{
    std::vector<double> x(values.size(), 0.0);
    if (!app.RelSpecimen)
        return x;
    const Specimen& ref = *app.RelSpecimen;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t nm = i * static_cast<std::size_t>(increment);
        if (nm >= ref.Data1nm.size())
            break;
        const double refValue = ref.Data1nm[nm];
        const double refStdDev = ref.DataStdDev[i];
        if (type == kTransmissiveType)
            x[i] = RelativeTransmittance(values[i], 1, refValue, refStdDev, app.RelSpecimenThreshold);
        else if (ReferenceUsable(refValue, refStdDev, app.RelSpecimenThreshold))
            x[i] = values[i] / refValue;
    }
    return x;
}

std::vector<double> ConditionSpectrolinoReading(const std::vector<double>& raw, int64_t type,
                                                const std::string& filter)
{
    std::vector<double> x = raw;
    if ((type == kReflectiveType || type == kLightType) && EqualsIgnoringCase(filter, "UV-Cut")) {
        for (std::size_t i = 0; i < 2 && i < x.size(); ++i)
            x[i] = 0.0;
    }
    if (type == kMonitorType)
        for (double& v : x)
            v /= 1000.0;
    return x;
}
