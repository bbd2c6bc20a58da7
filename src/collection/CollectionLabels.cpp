#include "collection/CollectionLabels.h"

#include "collection/CollectionDocument.h"

#include <array>

namespace {
constexpr std::array<const char*, 30> kIlluminantShortNames = {
    "A",    "C",     "D50",   "D55",   "D65",   "D75",    "E",       "F1",    "F2",    "F3",
    "F4",   "F5",    "F6",    "F7",    "F8",    "F9",     "F10",     "F11",   "F12",   "LEDB1",
    "LEDB2", "LEDB3", "LEDB4", "LEDB5", "LEDBH1", "LEDRGB1", "LEDV1", "LEDV2", "ID50", "ID65"};
} // namespace

std::string IlluminantShortName(int64_t illuminant)
{
    if (illuminant >= 0 && illuminant < static_cast<int64_t>(kIlluminantShortNames.size()))
        return kIlluminantShortNames[static_cast<std::size_t>(illuminant)];
    return {};
}

std::string ObsIllumCaption(int64_t observer, int64_t illuminant)
{
    std::string s;
    if (observer == 0)
        s = "2\u00B0/";
    else if (observer == 1)
        s = "10\u00B0/";
    if (illuminant == 30)
        s += "Cust.";
    else
        s += IlluminantShortName(illuminant);
    return s;
}

std::string SpecimenCountText(int64_t rows)
{
    return std::to_string(rows) + (rows == 1 ? " specimen" : " specimens");
}

std::string DamagedDocumentMessage(int64_t kept)
{
    std::string text = kCollectionReadError;
    if (kept < 1)
        return text;
    return text + "\n\nThe " + SpecimenCountText(kept) + " read before the error "
           + (kept == 1 ? "is" : "are")
           + " kept in a collection without a file: use Save As to keep "
           + (kept == 1 ? "it" : "them") + " under a new name.";
}

PickTolerances PickTolerancesForScreen(int screenWidth)
{
    if (screenWidth < 2000)
        return {5, 3};
    return {9, 6};
}
