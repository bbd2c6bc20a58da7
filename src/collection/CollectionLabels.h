#pragma once
// Short texts a collection window builds from its conditions.
// IlluminantShortName and the other condition names.
#include "colour/ConditionNames.h"

#include <cstdint>
#include <string>
#include <string_view>

// The observer and illuminant caption of a new collection: "2°/" or "10°/"
// for observer 0 or 1 (nothing for another code), then the illuminant's
// short name for codes 0 to 29, "Cust." for 30, nothing for another code.
std::string ObsIllumCaption(int64_t observer, int64_t illuminant);


// "1 specimen", "n specimens".
std::string SpecimenCountText(int64_t rows);

// "The n specimens <which> are kept in a collection without a file: use Save
// As to keep them under a new name.", for a window that read them and has no file.
std::string KeptWithoutFileSentence(int64_t kept, std::string_view which);

// The message for a document that failed part-way, `kept` complete
// specimens read before the failure.
std::string DamagedDocumentMessage(int64_t kept);

// Pick tolerances of the spectrum and chromaticity graphs for a main screen
// of that width in points: a screen of 2000 points or more gets the larger ones.
struct PickTolerances {
    double Spectrum;
    double Chromaticity;
};
PickTolerances PickTolerancesForScreen(int screenWidth);
