/*
 * Builds the export as one string and hands it to SaveExportText. Each light's row repeats the
 * column order of the format block, so a column added to one has to be added to the other and to
 * the field count.
 */
#include "lighting/CriExport.h"

#include "collection/ColorValues.h"
#include "common/NumberFormat.h"
#include "formats/TextExchangeExport.h"
#include "formats/TextExport.h"
#include "specimen/Specimen.h"

#include <cmath>
#include <cstdio>

namespace {

// A light without tristimulus values, or without a chromaticity, has no
// temperature and no rendering.
std::string CriValue(double v, const char* mask, bool chromatic)
{
    // A NaN or infinite value also gives kNotComputed, so the row keeps its column.
    return chromatic && std::isfinite(v) ? Format(v, mask) : std::string(kNotComputed);
}

} // namespace

std::string CRIExportText(const std::vector<std::shared_ptr<Specimen>>& sources, bool withSamples)
{
    const ValuesForReader reading(sources);
    std::string t;
    t += "Vantorel 5 CRI";
    t += kCRLF;
    t += KeywordLine("NUMBER_OF_SETS", std::to_string(sources.size()));
    // Six fixed columns, plus two for each of the 14 samples: 6 + 28 = 34.
    t += KeywordLine("NUMBER_OF_FIELDS", withSamples ? "34" : "6");
    t += "BEGIN_DATA_FORMAT";
    t += kCRLF;
    t += "SAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tCCT\tCRI\tCRI-14";
    if (withSamples) {
        // Has to run as long as Specimen::kCRISamples, which sets the number of pairs in a row.
        // Sample 1 gives TC01 and dE_TC01.
        for (int n = 1; n <= 14; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d", n);
            t += std::string("\tTC") + name + "\tdE_TC" + name;
        }
    }
    t += kCRLF;
    t += "END_DATA_FORMAT";
    t += kCRLF;
    t += "BEGIN_DATA";
    t += kCRLF;
    for (const std::shared_ptr<Specimen>& held : sources) {
        const Specimen* s = held.get();
        if (!s)
            continue;
        t += Quoted(s->Id1) + "\t" + Quoted(s->Id2) + "\t" + Quoted(s->Id3);
        const bool c = HasChromaticity(*s);
        t += "\t" + CriValue(s->Derived().CCT, "#####", c) + "\t" + CriValue(s->Derived().CRI8, "###", c) + "\t" + CriValue(s->Derived().CRI14, "###", c);
        if (withSamples)
            for (std::size_t n = 0; n < Specimen::kCRISamples; ++n)
                t += "\t" + CriValue(s->Derived().CRIR[n], "-###", c) + "\t" + CriValue(s->Derived().CRIdEab[n], "-#0.00", c);
        t += kCRLF;
    }
    t += "END_DATA";
    t += kCRLF;
    return t;
}

bool WriteCRIExport(const std::string& path, const std::vector<std::shared_ptr<Specimen>>& sources,
                    bool withSamples, std::string& message)
{
    if (SaveExportText(path, CRIExportText(sources, withSamples), message))
        return true;
    // The export's own first line, then what failed.
    const std::size_t nl = message.find('\n');
    // substr keeps the line break itself, so a second line "Disk full" still starts on its own
    // line; a message of one line is replaced completely.
    message = std::string(kCRIExportFailed) + (nl == std::string::npos ? std::string() : message.substr(nl));
    return false;
}
