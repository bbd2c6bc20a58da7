/*
 * Translates measurement modes between numbers and names, and builds on the virtual-style queries
 * of Instrument to list the available modes and to read all three reflective conditions in turn.
 */
#include "instruments/Instrument.h"

#include "collection/ViewConditions.h"
#include "common/TextCompare.h"

namespace {
// The position is the mode number, 0 for Reflective to 3 for Transmissive, so reordering changes
// both translations. These are not the spectrum types of I1Pro.h, where 0 is light.
const char* const kModeNames[] = {"Reflective", "Emissive-Light", "Emissive-Monitor", "Transmissive"};
}

std::string Instrument::MeasureModeName(int64_t mode)
{
    return mode >= 0 && mode <= 3 ? kModeNames[mode] : "";
}

// Ignores letter case, so "reflective" gives 0; an unknown name gives -1, which MeasureModeName
// turns into an empty string.
int64_t Instrument::MeasureModeFromName(const std::string& name)
{
    for (int64_t mode = 0; mode <= 3; ++mode)
        if (EqualsIgnoringCase(name, kModeNames[mode]))
            return mode;
    return -1;
}

std::string Instrument::AvailableMeasureModesString()
{
    std::string text;
    // This order, not the numeric one, is the order of the resulting text.
    for (int64_t mode : {EmissiveMonitor, EmissiveLight, Reflective, Transmissive}) {
        if (!IsMeasureModeAvailable(mode))
            continue;
        if (!text.empty())
            text += ",";
        text += MeasureModeName(mode);
    }
    return text;
}

std::string WrongModeText(const std::string& instrumentName)
{
    return "The " + instrumentName + " is not set up for this kind of reading.";
}

// Reads indexes 0, 1 and 2 in turn and returns the first nonzero code; the vectors after a failure
// are not requested.
int64_t GetSpecimenReflectiveM0M1M2(Instrument& instrument, std::vector<double>& m0,
                                    std::vector<double>& m1, std::vector<double>& m2)
{
    if (int64_t code = instrument.GetSpecimenReflective(0, m0))
        return code;
    if (int64_t code = instrument.GetSpecimenReflective(1, m1))
        return code;
    return instrument.GetSpecimenReflective(2, m2);
}
