// The wavelengths every spectral export writes, and the values it writes
// beside them, inside and beyond the 1 nm grid.
#include "formats/SpectralExport.h"

#include "common/NumberFormat.h"
#include "formats/Cgats17Export.h"
#include "formats/ChartFileExports.h"
#include "formats/SpecimenFixtures.h"
#include "formats/XRiteCgatsExport.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// The (wavelength, value) pairs of every record of an export's text.
using Spectrum = std::vector<std::pair<int64_t, double>>;

// Reads records in which the wavelengths stand beside their values. Field 0 is skipped and the
// rest is taken in pairs: "a 380 0.05 390 0.07" gives (380, 0.05) and (390, 0.07).
std::vector<Spectrum> CgatsRecords(const std::string& text)
{
    std::vector<Spectrum> records;
    const auto lines = CrLfLines(text);
    auto line = std::find(lines.begin(), lines.end(), "BEGIN_DATA");
    for (++line; line < lines.end() && *line != "END_DATA"; ++line) {
        const auto f = Fields(*line);
        Spectrum s;
        // The test on k + 1 leaves out a last field that has no partner, so f[k + 1] stays inside
        // the record.
        for (std::size_t k = 1; k + 1 < f.size(); k += 2)
            s.emplace_back(std::stoll(f[k]), std::stod(f[k + 1]));
        records.push_back(s);
    }
    return records;
}

// Exports that name each wavelength in the data format: `prefix` and the
// wavelength, from field `first` of each record on.
std::vector<Spectrum> NamedRecords(const std::string& text, const std::string& prefix, std::size_t first)
{
    std::vector<Spectrum> records;
    const auto lines = CrLfLines(text);
    auto line = std::find(lines.begin(), lines.end(), "BEGIN_DATA_FORMAT");
    // The column names are taken from the single line after BEGIN_DATA_FORMAT, so a format spread
    // over several lines would not be read in full.
    const auto names = Fields(*++line);
    line = std::find(lines.begin(), lines.end(), "BEGIN_DATA");
    for (++line; line < lines.end() && *line != "END_DATA"; ++line) {
        const auto f = Fields(*line);
        Spectrum s;
        // Name and value share the index k, which is why both sizes bound the loop. With the
        // prefix "SPECTRAL_NM" the name "SPECTRAL_NM400" leaves "400" as the wavelength.
        for (std::size_t k = first; k < f.size() && k < names.size(); ++k)
            s.emplace_back(std::stoll(names[k].substr(prefix.size())), std::stod(f[k]));
        records.push_back(s);
    }
    return records;
}

// Pairs an export with the reader that fits its layout, so the tests can loop over formats and
// compare plain wavelength and value pairs. A refused export fails the test inside run, so
// refusals are tested by calling the builders directly.
struct Exporter {
    const char* name;
    int64_t step;  // 0: the first specimen's own
    std::function<std::vector<Spectrum>(const std::vector<const Specimen*>&, std::string&)> run;
};

const std::vector<Exporter>& Exporters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Exporter> all = {
        {"CGATS.17", 0,
         [](const std::vector<const Specimen*>& set, std::string& message) {
             std::string text;
             ExportHeaderInfo h;
             EXPECT_TRUE(BuildCGATS17Text(set, Cgats17ExportOptions{}, h, text, message)) << message;
             return CgatsRecords(text);
         }},
        {"X-Rite", 10,
         [](const std::vector<const Specimen*>& set, std::string& message) {
             std::string text;
             ExportHeaderInfo h;
             EXPECT_TRUE(BuildXRiteCGATSText(set, {false, "Spot", 2, 0}, h, nullptr, text, message)) << message;
             return NamedRecords(text, "SPECTRAL_NM", 5);
         }},
        {"MeasureTool", 10,
         [](const std::vector<const Specimen*>& set, std::string& message) {
             std::string text;
             EXPECT_TRUE(BuildMeasureToolText(set, false, nullptr, "1/1/2026", text, message)) << message;
             return NamedRecords(text, "nm", 2);
         }},
    };
    return all;
}

TEST(SpectralExport, EveryExporterWritesTheWholeSpectrumFromTheFirstStart)
{
    // The readers above use std::stod, which follows the C locale. With a decimal comma in the
    // text it would stop at the comma and read "0,36" as 0.
    SetDecimalSeparator('.');
    // Straight lines, so a value between two samples is known exactly.
    const auto line = [](double slope) { return [slope](int64_t nm) { return slope * static_cast<double>(nm); }; };
    struct Case {
        int64_t start, end;                  // the first specimen's, at 10 nm
        int64_t laterStart, laterEnd, laterInc;  // a later one, finer and wider
    };
    // The first pair starts below the 1 nm grid of 380 to 780 nm, the second ends above it. In the
    // first, 370 nm falls between the later specimen's samples at 368 and 372, so its value has to
    // be interpolated: 0.0005 * 370 = 0.185.
    for (const Case c : {Case{360, 740, 352, 752, 4}, Case{400, 830, 380, 840, 5}}) {
        const auto first = MakeSpectrum("first", 3, c.start, c.end, 10, line(0.001));
        const auto later = MakeSpectrum("later", 3, c.laterStart, c.laterEnd, c.laterInc, line(0.0005));
        for (const Exporter& e : Exporters()) {
            SCOPED_TRACE(std::string(e.name) + " from " + std::to_string(c.start));
            std::string message;
            const auto records = e.run(Pointers({first, later}), message);
            ASSERT_EQ(records.size(), 2u);
            for (std::size_t r = 0; r < 2; ++r) {
                const double slope = r == 0 ? 0.001 : 0.0005;
                // Both records must have the wavelengths of the first specimen, whatever the
                // sampling of the later one. For 360 to 740 that is (740 - 360) / 10 + 1 = 39
                // values, for 400 to 830 it is 44.
                ASSERT_EQ(records[r].size(), static_cast<std::size_t>((c.end - c.start) / 10 + 1));
                for (std::size_t k = 0; k < records[r].size(); ++k) {
                    const auto [nm, value] = records[r][k];
                    EXPECT_EQ(nm, c.start + 10 * static_cast<int64_t>(k));
                    EXPECT_NEAR(value, slope * static_cast<double>(nm), 1e-6) << nm << " nm";
                }
            }
        }
    }
}

TEST(SpectralExport, NoSampleToWriteIsRefusedWithAMessage)
{
    // Measured only below the grid: written from its own samples.
    const auto uv = MakeSpectrum("uv", 3, 300, 370, 10, [](int64_t) { return 0.25; });
    // No sample at all.
    auto empty = MakeSpectrum("empty", 3, 380, 730, 10, Ramp);
    // Cleared after the spectrum was built, so the start, end and step still describe 380 to 730
    // nm. The refusal must therefore come from the sample count and not from the range.
    empty->NumData = 0;
    const std::string refusal =
        "The spectrum of specimen \"empty\" has no samples that can be exported. No export file will be created.";
    for (const Exporter& e : Exporters()) {
        SCOPED_TRACE(e.name);
        std::string message;
        const auto records = e.run(Pointers({uv}), message);
        ASSERT_EQ(records.size(), 1u);
        // 300 to 370 nm in steps of 10 are 8 samples, none of them on the 1 nm grid.
        EXPECT_EQ(records[0].size(), 8u);
        EXPECT_EQ(records[0].front(), std::make_pair(int64_t{300}, 0.25));
        EXPECT_EQ(records[0].back(), std::make_pair(int64_t{370}, 0.25));
    }
    std::string text = "unchanged", message;
    EXPECT_FALSE(BuildCGATS17Text(Pointers({empty}), Cgats17ExportOptions{}, {}, text, message));
    EXPECT_EQ(message, refusal);
    EXPECT_FALSE(BuildXRiteCGATSText(Pointers({empty}), {false, "Spot", 1, 0}, {}, nullptr, text, message));
    EXPECT_EQ(message, refusal);
    EXPECT_FALSE(BuildMeasureToolText(Pointers({empty}), false, nullptr, "", text, message));
    EXPECT_EQ(message, refusal);
    // The three refused builds share this string, so it also shows that none of them cleared or
    // half filled its output.
    EXPECT_EQ(text, "unchanged");
}

TEST(SpectralExport, WavelengthsOfAFirstSpecimen)
{
    struct Case {
        int64_t start, end, inc, numData, step;
        std::size_t count;
        int64_t front, back;
    };
    // The number of columns is the smallest that the range, the sample count and the step allow.
    // 380 to 735 at 10 nm gives 355 / 10 = 35 whole steps, so 36 columns ending at 730; 20 samples
    // from 380 end at 380 + 19 * 10 = 570. A zero step of the specimen itself, no samples or a
    // range running downwards gives no wavelengths, even where the caller asks for 10 nm. The last
    // row would need 300000001 columns at 10 nm and gives none.
    const Case cases[] = {
        {360, 730, 10, 38, 0, 38, 360, 730},
        {380, 735, 5, 72, 10, 36, 380, 730},         // the last column at or before the end
        {400, 830, 10, 44, 10, 44, 400, 830},
        {380, 780, 10, 20, 0, 20, 380, 570},         // NumData ends it before DataEnd
        {380, 30380, 10, 3001, 0, 3001, 380, 30380}, // as many as the samples held
        {380, 780, 10, 5000, 0, 41, 380, 780},       // a count beyond the array is bounded by it
        {380, 780, 10, 0, 0, 0, 0, 0},
        {380, 780, 0, 41, 10, 0, 0, 0},
        {780, 380, 10, 41, 0, 0, 0, 0},
        {0, 3000000000, 1000000, 3001, 10, 0, 0, 0}, // far more columns than samples
    };
    for (const Case& c : cases) {
        Specimen s;
        // The sample values are left as constructed, since the expected wavelengths follow from
        // these four fields and the requested step.
        s.DataStart = c.start, s.DataEnd = c.end, s.DataInc = c.inc, s.NumData = c.numData;
        const auto nm = ExportWavelengths(s, c.step);
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end) + " at " + std::to_string(c.inc));
        ASSERT_EQ(nm.size(), c.count);
        // front and back are undefined on an empty vector, and several cases expect one.
        if (!nm.empty()) {
            EXPECT_EQ(nm.front(), c.front);
            EXPECT_EQ(nm.back(), c.back);
        }
    }
}

} // namespace
