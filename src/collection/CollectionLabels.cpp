/*
 * Builds the short texts a collection window shows; DamagedDocumentMessage is put together from
 * KeptWithoutFileSentence, and that from SpecimenCountText, so a count is worded in one place.
 */
#include "collection/CollectionLabels.h"

#include "collection/CollectionDocument.h"
#include "colour/ConditionNames.h"

std::string ObsIllumCaption(int64_t observer, int64_t illuminant)
{
    std::string s(ObserverWord(observer));
    // The slash is added only after a known observer, so an unknown code does not leave the
    // caption starting with one.
    if (!s.empty())
        s += '/';
    s += IlluminantWord(illuminant);
    return s;
}

std::string SpecimenCountText(int64_t rows)
{
    return std::to_string(rows) + (rows == 1 ? " specimen" : " specimens");
}

std::string KeptWithoutFileSentence(int64_t kept, std::string_view which)
{
    return "The " + SpecimenCountText(kept) + " " + std::string(which) + (kept == 1 ? " is" : " are")
           + " kept in a collection without a file: use Save As to keep " + (kept == 1 ? "it" : "them")
           + " under a new name.";
}

std::string DamagedDocumentMessage(int64_t kept)
{
    std::string text = kCollectionReadError;
    // With no complete specimen there is nothing to save.
    if (kept < 1)
        return text;
    return text + "\n\n" + KeptWithoutFileSentence(kept, "read before the error");
}

PickTolerances PickTolerancesForScreen(int screenWidth)
{
    if (screenWidth < 2000)
        return {5, 3};
    return {9, 6};
}
