/*
 * Builds the known input of the version-3 tests: computing conditions, synthetic specimens and the
 * header values of an export. One conditions object is made first and handed to the rest, so that
 * the specimens' colorimetry and the indices given to the export rest on the same observer and
 * illuminant. The spectra come from formulas, which makes them the same on each run. SplitOn
 * stands apart and cuts a text into pieces.
 */
#pragma once
// Specimens of every spectrum type and the conditions of a collection, for
// the version-3 export and import tests.
#include "collection/CollectionDocument.h"
#include "colour/RgbSpaces.h"
#include "formats/Vantorel3Text.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

inline CollectionConditions D65SrgbConditions()
{
    FillTables();
    CollectionConditions c;
    c.observerindex = 0;
    // The index and the illuminant itself are stored side by side, so the two 4s have to change
    // together.
    c.illuminantindex = 4;
    c.CurrentIlluminant = Illuminant(4);
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329, 2.2,
                                      c.matXYZtoRGB, c.minvgamma);
    return c;
}

// A specimen of `type` whose texts hold quotes, TABs, line ends and
// non-ASCII letters, with a spectrum on its instrument's own sampling:
// 380..730 nm at 10 nm for surfaces, 380..780 nm at 5 nm for the others.
inline std::shared_ptr<Specimen> Sample(int64_t type, const std::string& tag, const CollectionConditions& c)
{
    auto s = std::make_shared<Specimen>();
    s->Type = type;
    s->Id1 = tag + " \"Grün\"\tpatch";
    s->Id2 = "Id2 \u00e9t\u00e9";
    s->Id3 = "";
    s->Originator = "Lab \u65e5\u672c";
    s->AcquireDate = "2024-05-06 07:08:09";
    s->Manufacturer = "Maker\r\nInc.";
    s->ProductionDate = "2024-01-02";
    s->Material = "Coated \"gloss\"";
    s->Model = "M-1";
    s->SerialNumber = "SN 42";
    s->Surface = "Matte";
    s->Note = "Note with\ttab";
    s->Instrument = "i1Pro 3";
    s->Geometry = "45/0";
    s->InstrIlluminant = "M1 (D50)";
    s->Aperture = "8 mm";
    s->Filter = "UV cut";
    s->AcquireNote = "caf\u00e9 \u20ac";
    s->NMeasurements = 3;
    // These three are filled so that an empty text after import shows that the format left them
    // out.
    s->InstrSerNum = "not carried";
    s->Backing = "not carried";
    s->Reference = "not carried";
    const bool surface = type >= 3;
    s->DataStart = 380;
    s->DataInc = surface ? 10 : 5;
    s->DataEnd = surface ? 730 : 780;
    // Both ends count: (730 - 380) / 10 + 1 = 36 values for a surface, (780 - 380) / 5 + 1 = 81
    // for the others.
    s->NumData = (s->DataEnd - s->DataStart) / s->DataInc + 1;
    for (int64_t k = 0; k < s->NumData; ++k) {
        const double nm = static_cast<double>(s->DataStart + k * s->DataInc);
        // Surface values stay within 0.05 to 0.85, above zero, so a density exists for them.
        s->DataOriginal[static_cast<std::size_t>(k)] =
            surface ? 0.45 + 0.4 * std::sin(nm / 37.0 + static_cast<double>(type))
                    : 0.2 + std::exp(-std::pow((nm - 560.0 + 30.0 * static_cast<double>(type)) / 90.0, 2));
    }
    ApplyConditions(*s, c);
    return s;
}

// One specimen of each of the five types.
inline std::vector<std::shared_ptr<Specimen>> EveryType(const CollectionConditions& c)
{
    std::vector<std::shared_ptr<Specimen>> spec;
    for (int64_t t = 0; t < 5; ++t)
        spec.push_back(Sample(t, "T" + std::to_string(t), c));
    return spec;
}

inline Vantorel3::ExportConditions ExportConditionsOf(const CollectionConditions& c)
{
    Vantorel3::ExportConditions e;
    e.Description = "Note \"with\" quotes\tand\r\nbreaks";
    e.observerindex = c.observerindex;
    e.illuminantindex = c.illuminantindex;
    e.RGBspace = "sRGB";
    e.DrawWithOriginalData = true;
    e.RelCalculate = true;
    e.Now = "2026-12-17 22:00:00";
    return e;
}

// n separators give n + 1 parts, empty ones included: "a\r\nb\r\n" split on "\r\n" gives "a", "b"
// and "". sep must not be empty, because the search moves on by its length.
inline std::vector<std::string> SplitOn(const std::string& text, const std::string& sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(sep, start)) != std::string::npos; start = end + sep.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}
