/*
 * Builds the keyword lines that open an export block from the block's first specimen and the
 * collection's settings, appending them to the caller's text in a fixed order. Small lookup
 * functions turn the numeric codes into words and give an empty text for codes they do not know.
 * Those words go to lines that are written even when empty, so an unknown code leaves a keyword
 * with an empty value, not a missing line.
 */
#include "formats/TextMetadata.h"

#include "collection/CollectionLabels.h"
#include "formats/TextExport.h"
#include "specimen/Specimen.h"

#include <array>

std::string SpectrumTypeWord(int64_t type)
{
    // The position is the type code, so 3 gives "Reflective"; reordering the words would change
    // the type that files name.
    static constexpr std::array<const char*, 5> kWords = {"Emissive-light", "Emissive-monitor", "Observer",
                                                          "Reflective", "Transmissive"};
    // Tested while still signed: -1 cast to size_t would be a huge index.
    if (type < 0 || type >= static_cast<int64_t>(kWords.size()))
        return std::string();
    return kWords[static_cast<std::size_t>(type)];
}

std::string ObserverWord(int64_t observer)
{
    if (observer == 0)
        return "2 degree";
    if (observer == 1)
        return "10 degree";
    return std::string();
}

std::string IlluminantWord(const TextExportCollection& collection)
{
    if (collection.illuminantindex == 30)
        return collection.CustomIlluminantName;
    return IlluminantShortName(collection.illuminantindex);
}

void AppendMetadataLines(std::string& out, const TextExportCollection& collection, const Specimen& first,
                         int64_t type, bool rgbChosen, int version)
{
    const bool emissive = type == 0 || type == 1;
    const auto always = [&out](const char* keyword, const std::string& value) {
        out += QuotedKeywordLine(keyword, value);
    };
    const auto unlessEmpty = [&out](const char* keyword, const std::string& value) {
        if (!value.empty())
            out += QuotedKeywordLine(keyword, value);
    };

    always("ORIGINATOR", first.Originator);
    always("CREATED", first.AcquireDate.empty() ? SqlDateTimeNow() : first.AcquireDate);
    unlessEmpty("MANUFACTURER", first.Manufacturer);
    unlessEmpty("PROD_DATE", first.ProductionDate);
    always("SPECTRUM_TYPE", SpectrumTypeWord(type));
    unlessEmpty("MATERIAL", first.Material);
    unlessEmpty("MODEL", first.Model);
    unlessEmpty("SERIAL", first.SerialNumber);
    unlessEmpty("SURFACE", first.Surface);
    unlessEmpty("NOTE", first.Note);
    always("INSTRUMENTATION", first.Instrument);
    if (version >= 5)
        always("INSTRUMENT_SERIAL_NUMBER", first.InstrSerNum);
    always("MEASUREMENT_GEOMETRY", first.Geometry);
    // Observer blocks (type 2) do not count as emissive here: version 5 leaves the line out for
    // types 0 and 1 only.
    if (version < 5 || !emissive)
        always("MEASUREMENT_SOURCE", first.InstrIlluminant);
    always("MEASUREMENT_APERTURE", first.Aperture);
    always("MEASUREMENT_FILTER", first.Filter);
    if (version >= 5 && type == 3)
        always("SAMPLE_BACKING", first.Backing);
    out += KeywordLine("NMEASUREMENTS", std::to_string(first.NMeasurements));
    unlessEmpty("ACQUIRE_NOTE", first.AcquireNote);
    always("OBSERVER", ObserverWord(collection.observerindex));
    always("ILLUMINANT", IlluminantWord(collection));
    // Type 2 never names an RGB space, type 0 only when RGB was chosen, and types 1, 3 and 4 do so
    // regardless of that choice.
    if (type != 2 && (type != 0 || rgbChosen))
        always("RGB_SPACE", collection.RGBspace);
}
