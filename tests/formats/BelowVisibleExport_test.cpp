// A reflective specimen measured only at 300 to 370 nm: a version-50
// document holds one and opens fine, and every export either writes its
// spectrum or refuses it with a message, never crashing or reporting success
// for a file without it.
#include "collection/ClipboardRecord.h"
#include "collection/CollectionDocument.h"
#include "common/NumberFormat.h"
#include "formats/Cgats17Export.h"
#include "formats/ChartFileExports.h"
#include "formats/SpecimenFixtures.h"
#include "formats/SpectrumTextExport.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "formats/XRiteCgatsExport.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(BelowVisibleExport, AnUltravioletSpecimenFromADocumentIsWrittenOrRefusedByEveryExport)
{
    // The expected texts below are written with a decimal point, so the separator is fixed before
    // anything is exported.
    SetDecimalSeparator('.');
    // Eight samples, 300 to 370 nm in steps of 10, each worth its wavelength over 1000: 0.3 at 300
    // nm and 0.37 at 370 nm. A value in an export therefore tells which wavelength it belongs to.
    const auto measured = MakeSpectrum("uv", 3, 300, 370, 10, [](int64_t nm) { return nm / 1000.0; });
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(kCollectionVersionCurrent, {measured}, {}, bytes, error)) << error;
    CollectionDocument doc;
    const CollectionConditions conditions = D65Conditions();
    CollectionReadOptions read;
    // The options keep only a pointer, so the conditions must outlive the read.
    read.Conditions = &conditions;
    ASSERT_TRUE(ReadCollectionDocument(bytes, doc, error, read)) << error;
    ASSERT_EQ(doc.Specimens.size(), 1u);
    // These are plain pointers to the specimens doc holds; doc has to stay alive and unchanged
    // while the exports run.
    const std::vector<const Specimen*> set = Pointers(doc.Specimens);

    TextExportConditions ec;
    ec.illuminantindex = 4;
    ec.RGBspace = "sRGB";
    TextExportOptions spectrum;
    spectrum.ChkSpectrum = true;

    struct Case {
        const char* name;
        // Fills the text and returns true, or returns false with the reason in the message.
        std::function<bool(std::string&, std::string&)> run;
        // How the values at 300 and 370 nm are written.
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"CGATS.17 decimal",
         [&](std::string& text, std::string& message) {
             return BuildCGATS17Text(set, Cgats17ExportOptions{}, {}, text, message);
         },
         "300\t0.300000\t", "370\t0.370000\t"},
        {"CGATS.17 percent",
         [&](std::string& text, std::string& message) {
             // Percent values are the decimal ones times 100 with four places, so 0.3 becomes
             // 30.0000. The Lab fields stand before the spectral pairs and leave each pair in one
             // piece for the search.
             Cgats17ExportOptions o;
             o.asDecimal = false;
             o.withLab = true;
             return BuildCGATS17Text(set, o, {}, text, message);
         },
         "300\t30.0000\t", "370\t37.0000\t"},
        {"X-Rite",
         [&](std::string& text, std::string& message) {
             return BuildXRiteCGATSText(set, {false, "Spot", 1, 0}, {}, nullptr, text, message);
         },
         "\t0.300000", "\t0.370000"},
        {"MeasureTool",
         [&](std::string& text, std::string& message) {
             return BuildMeasureToolText(set, false, nullptr, "1/2/2026", text, message);
         },
         "\t0.300000", "\t0.370000"},
        {"version 5",
         [&](std::string& text, std::string& message) {
             return Vantorel5::ExportText(doc.Specimens, {0}, ec, spectrum, text, message);
         },
         "300\t3.000000E-1", "370\t3.700000E-1"},
        {"version 3",
         [&](std::string& text, std::string&) {
             // This export has no way to report a refusal, so the case counts as written and both
             // values must be found.
             text = Vantorel3::ExportText(doc.Specimens, {0}, ec, spectrum);
             return true;
         },
         "\t300\t370\t10\t0.300000\t", "\t0.370000\r\n"},
        {"spreadsheet",
         [&](std::string& text, std::string& message) { return BuildSpreadsheetHText(set, ",", text, message); },
         ",300,", ",370\r\n"},
        {"data only",
         [&](std::string& text, std::string& message) { return BuildDataOnlyText(set, 1, text, message); },
         "300\t3.0", "370\t3.7"},
        {"clipboard",
         [&](std::string& text, std::string&) {
             text = ClipboardRecord::WriteRecords(doc.Specimens);
             // An empty text counts as a refusal here, but no message goes with it, so the check
             // for a reason below would fail: in effect the clipboard has to write the record.
             return !text.empty();
         },
         "\t300\t370\t10\t8\t3.000000E-01\t", "\t3.700000E-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, message;
        // A refusal passes if it gives a reason; only a reported success is searched for the
        // spectrum.
        if (!c.run(text, message)) {
            EXPECT_FALSE(message.empty()) << "a refusal says why";
            continue;
        }
        // Both ends are looked for, so an export that cut off the first or the last sample would
        // be noticed.
        EXPECT_NE(text.find(c.first), std::string::npos) << text;
        EXPECT_NE(text.find(c.last), std::string::npos) << text;
    }

    // The CGATS.17 data format names as many fields as it counts, and the
    // record holds the eight pairs it names.
    std::string text, message;
    ASSERT_TRUE(BuildCGATS17Text(set, Cgats17ExportOptions{}, {}, text, message)) << message;
    const std::vector<std::string> lines = CrLfLines(text);
    // rfind with position 0 matches only at the start of a line, whatever count follows the tab.
    const auto count = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind("NUMBER_OF_FIELDS\t", 0) == 0; });
    ASSERT_NE(count, lines.end());
    // One field for the sample's name and two for each of the eight samples: 1 + 2 * 8 = 17.
    EXPECT_EQ(*count, "NUMBER_OF_FIELDS\t17");
    // BEGIN_DATA_FORMAT stands between the count and the names, hence two lines on.
    EXPECT_EQ(Fields(*(count + 2)).size(), 17u);
    const auto data = std::find(lines.begin(), lines.end(), "BEGIN_DATA");
    ASSERT_NE(data, lines.end());
    EXPECT_EQ(Fields(*(data + 1)).size(), 17u);
}

} // namespace
