// The importers of instrument software's exports and other foreign files:
// each fixture imports to known spectra, and faults end with a message that
// keeps what was read.
#include "formats/TextImports.h"

#include "common/NumberFormat.h"
#include "formats/SpecimenFixtures.h"
#include "formats/TextImportRun.h"
#include "support/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The result is passed in and filled by the importer, so specimens read before a fault are still
// there afterwards. No exception is caught here: a fault has to come back in r.Message, and one
// that got out of the importer would fail the calling test.
TextImportResult ImportInstrument(TextImporter importer, const std::string& text)
{
    TextImportResult r;
    importer(text, D65Conditions(), r);
    return r;
}

// Fixtures live in the imports folder of the test data directory, and name is the bare file name
// with its extension.
TextImportResult ImportInstrumentFixture(TextImporter importer, const std::string& name)
{
    return ImportInstrument(importer, Slurp(TestDataDir() / "imports" / name));
}

// Turns a wavelength into an index on the specimen's own grid: with a start of 380 and a step of
// 10, 560 nm is index 18. Nothing is checked, so nm must lie between DataStart and DataEnd and
// DataInc must not be 0. Integer division rounds an off-grid wavelength down, so 385 would read
// the 380 nm sample.
double At(const Specimen& s, int64_t nm) { return s.DataOriginal[static_cast<std::size_t>((nm - s.DataStart) / s.DataInc)]; }

// Calls line with indexes from 0 and ends each result with a line feed. A callback whose text
// already ends in one therefore produces an empty line after its data, which the RadInst test
// uses.
std::string InstrumentLines(int64_t count, const std::function<std::string(int64_t)>& line)
{
    std::string text;
    for (int64_t i = 0; i < count; ++i)
        text += line(i) + "\n";
    return text;
}

// --- Separated lines ---

TEST(ColorMunkiImport, SpecimensFromTheFixtureAndAQuotedNameHoldingAComma)
{
    const TextImportResult r = ImportInstrumentFixture(&ImportColorMunkiText, "colormunki_two.csv");
    // Stops the test here if the count is wrong, because the lines below index Specimens; the
    // import's message is printed to show why.
    ASSERT_EQ(r.Specimens.size(), 2u) << r.Message;
    EXPECT_TRUE(r.Message.empty());
    const Specimen& a = *r.Specimens[0];
    EXPECT_EQ(a.Id1, "Tile A");
    EXPECT_EQ(a.Type, 3);
    EXPECT_EQ(a.DataStart, 380);
    EXPECT_EQ(a.DataEnd, 730);
    EXPECT_EQ(a.DataInc, 10);
    // Both ends of the grid count: (730 - 380) / 10 + 1 = 36.
    EXPECT_EQ(a.NumData, 36);
    EXPECT_DOUBLE_EQ(At(a, 380), 0.0);
    // At the three points checked the value is the index divided by 100 (560 nm is index 18, 730
    // nm is index 35), so a shift by one column would show.
    EXPECT_DOUBLE_EQ(At(a, 560), 0.18);
    EXPECT_DOUBLE_EQ(At(a, 730), 0.35);
    EXPECT_EQ(a.Instrument, "ColorMunki");
    EXPECT_EQ(a.InstrIlluminant, "LED");
    EXPECT_EQ(a.Aperture, "4 mm");
    EXPECT_EQ(a.Geometry, "45/0");
    EXPECT_EQ(a.NMeasurements, 1);
    EXPECT_EQ(a.Filter, "None");
    EXPECT_TRUE(a.Data1nmAvailable);
    const Specimen& b = *r.Specimens[1];
    EXPECT_EQ(b.Id1, "Tile, red");
    EXPECT_DOUBLE_EQ(At(b, 380), 0.5);
    EXPECT_DOUBLE_EQ(At(b, 730), 0.5);
}

TEST(ColorMunkiImport, HeaderAloneSaysSoAndAFaultKeepsTheSpecimensBefore)
{
    const std::string header = "Name,L*,a*,b*,380 nm,390 nm\n";
    // The whole message is compared, so nothing about the number of specimens kept may be added to
    // this one.
    EXPECT_EQ(ImportInstrument(&ImportColorMunkiText, header).Message, kNoDataInImportFile);

    // The text mixes both line endings. 1e999 is beyond the range of a double, so the import stops
    // at "two"; "one" and the empty line before it make the two specimens kept, and "three" is not
    // reached.
    const TextImportResult r =
        ImportInstrument(&ImportColorMunkiText, header + "one,0,0,0,0.5,0.5\r\n\r\ntwo,0,0,0,1e999\nthree,0,0,0,0.5\n");
    ASSERT_EQ(r.Specimens.size(), 2u);
    EXPECT_EQ(r.Specimens[0]->Id1, "one");
    // An empty line is a specimen of zeros with no name.
    EXPECT_EQ(r.Specimens[1]->Id1, "");
    EXPECT_DOUBLE_EQ(At(*r.Specimens[1], 380), 0.0);
    EXPECT_THAT(r.Message, HasSubstr("two"));
    EXPECT_THAT(r.Message, HasSubstr("2"));
}

TEST(FramedImports, AFailureWithoutAMessageOfItsOwnIsTheUnknownErrorWithTheCountKept)
{
    TextImportResult r;
    // The lambda fills the same result the frame reports on, so the two specimens pushed before
    // the throw can be counted. The exception's own text, "index", does not appear in the message.
    RunFramedImport(r, [&r] {
        r.Specimens.push_back(std::make_shared<Specimen>());
        r.Specimens.push_back(std::make_shared<Specimen>());
        throw std::out_of_range("index");
    });
    EXPECT_EQ(r.Message, "Unknown error occurred while processing the import file\n2 specimens were read and are kept.");
    // A failure that says what it is keeps its own message.
    TextImportResult own;
    // Nothing was pushed here, so the ending is a sentence saying so, set after a space and not on
    // a new line as the count above is.
    RunFramedImport(own, [] { throw ImportStop{"** Error ** Own words."}; });
    EXPECT_EQ(own.Message, "** Error ** Own words. No specimen was read.");
    // The importers outside the frame keep theirs.
    TextImportResult other;
    // The same exception as in the first case, so the different message comes from the runner and
    // not from what was thrown.
    RunImport(other, [] { throw std::out_of_range("index"); });
    EXPECT_THAT(other.Message, StartsWith("** Error ** The file could not be read"));
}

TEST(Spectro1Import, DatesNamesAndValuesFromTheLastColumns)
{
    const TextImportResult r = ImportInstrumentFixture(&ImportSpectro1Text, "spectro1_two.csv");
    ASSERT_EQ(r.Specimens.size(), 2u) << r.Message;
    const Specimen& a = *r.Specimens[0];
    EXPECT_EQ(a.Id1, "Untitled-0");
    EXPECT_EQ(a.AcquireDate, "2023-05-17 14:02:11");
    EXPECT_EQ(a.DataStart, 400);
    EXPECT_EQ(a.DataEnd, 700);
    EXPECT_EQ(a.NumData, 31);
    EXPECT_DOUBLE_EQ(At(a, 400), 0.4);
    EXPECT_DOUBLE_EQ(At(a, 700), 0.7);
    EXPECT_EQ(a.Instrument, "Spectro 1");
    EXPECT_EQ(a.Aperture, "8 mm");
    EXPECT_EQ(a.Geometry, "d/0");
    const Specimen& b = *r.Specimens[1];
    EXPECT_EQ(b.Id1, "Paint, blue");
    // The two dates come out with different separators, so this importer does not bring dates to
    // one form. The Sekonic importer does: there 2021/03/04 becomes 2021-03-04.
    EXPECT_EQ(b.AcquireDate, "2023/05/18 09:00:00");
    // Nothing is divided by 100, and the quoted comma shifts no column.
    EXPECT_DOUBLE_EQ(At(b, 400), 45.67);
    EXPECT_DOUBLE_EQ(At(b, 700), 45.67);
}

TEST(MurakamiImport, TwoHeaderLinesTabFieldsAndTheMissingValueMark)
{
    const TextImportResult r = ImportInstrumentFixture(&ImportMurakamiExcelText, "murakami_one.txt");
    ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
    const Specimen& s = *r.Specimens[0];
    EXPECT_EQ(s.Id1, "Sample 1");
    EXPECT_EQ(s.Id2, "lot 7");
    EXPECT_EQ(s.DataStart, 390);
    EXPECT_EQ(s.DataEnd, 730);
    EXPECT_EQ(s.NumData, 35);
    EXPECT_DOUBLE_EQ(At(s, 390), 0.1);
    // The values around this one follow 0.1 plus index / 100, which would give 0.17 at 460 nm. The
    // missing value reads as 0 and still takes up its column: 470 nm is index 8 and keeps 0.18.
    EXPECT_DOUBLE_EQ(At(s, 460), 0.0);
    EXPECT_DOUBLE_EQ(At(s, 470), 0.18);
    EXPECT_DOUBLE_EQ(At(s, 730), 0.44);
    // Both header lines are present but no data follows, which gives the same message as a
    // ColorMunki header alone.
    EXPECT_EQ(ImportInstrument(&ImportMurakamiExcelText, "Murakami/Excel\nsecond\n").Message, kNoDataInImportFile);
}

TEST(SpreadsheetHImport, GridFromTheHeaderAndQuotedNames)
{
    std::string header = "ID";
    std::string row = "\"Patch, 1\"";
    for (int nm = 380; nm <= 730; nm += 10) {
        header += "," + std::to_string(nm);
        // Each value is its wavelength divided by 1000, so a value in the wrong column is noticed.
        // The point is passed explicitly because a decimal comma would split the value into two
        // fields.
        row += "," + Format(static_cast<double>(nm) / 1000.0, "0.0#######E-##", '.');
    }
    // Without the C++ escapes the last two rows read 5" ""tile"",0.5 and "a ""b""",0.25. Only the
    // second of them starts with a quote, and that decides whether the field counts as quoted.
    const TextImportResult r =
        ImportInstrument(&ImportSpreadsheetHText, header + "\n" + row + "\n5\" \"\"tile\"\",0.5\n\"a \"\"b\"\"\",0.25\n");
    ASSERT_EQ(r.Specimens.size(), 3u) << r.Message;
    const Specimen& s = *r.Specimens[0];
    EXPECT_EQ(s.Id1, "Patch, 1");
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 730);
    EXPECT_EQ(s.DataInc, 10);
    EXPECT_EQ(s.NumData, 36);
    EXPECT_DOUBLE_EQ(At(s, 380), 0.38);
    EXPECT_DOUBLE_EQ(At(s, 730), 0.73);
    EXPECT_EQ(s.Instrument, "Unknown");
    // A quote inside a field is kept; a doubled quote in a quoted field is one.
    EXPECT_EQ(r.Specimens[1]->Id1, "5\" \"\"tile\"\"");
    EXPECT_DOUBLE_EQ(At(*r.Specimens[1], 380), 0.5);
    // This row has one value for 36 wavelengths. It is accepted, and the samples it does not give
    // are 0.
    EXPECT_DOUBLE_EQ(At(*r.Specimens[1], 390), 0.0);
    EXPECT_EQ(r.Specimens[2]->Id1, "a \"b\"");
}

TEST(SpreadsheetHImport, HeadersThatGiveNoGridAreRefused)
{
    // 3002 wavelengths from 1000 to 4001 nm, evenly 1 nm apart, so only their number can be the
    // reason for refusing this header.
    std::string wide = "ID";
    for (int k = 0; k < 3002; ++k)
        wide += "," + std::to_string(1000 + k);
    // In order: a step of 0, steps of 5, 5 and then 10, no wavelength at all, and too many of
    // them.
    for (const std::string& header : {std::string("ID,400,400,400"), std::string("ID,380,385,390,400"),
                                      std::string("ID"), wide}) {
        const TextImportResult r = ImportInstrument(&ImportSpreadsheetHText, header + "\nname,1,2,3,4\n");
        // Only the start of the header is printed on failure, since the wide one runs to thousands
        // of characters.
        EXPECT_TRUE(r.Specimens.empty()) << header.substr(0, 30);
        EXPECT_THAT(r.Message, HasSubstr("** Error **")) << header.substr(0, 30);
    }
}

// --- One spectrum per file ---

std::string SekonicText(int64_t lines)
{
    return InstrumentLines(lines, [](int64_t i) {
        if (i == 0)
            return std::string("Date,2021/03/04 10:11:12");
        if (i == 1)
            return std::string("Title,Lamp 3");
        // Filler up to line index 127. Its 9 is far from any expected sample, so reading the
        // spectrum from too early a line would show.
        if (i < 128)
            return std::string("skip,9");
        // Index 128 is 380 nm and each line after it is 1 nm further, with the offset divided by
        // 1000 as the value: 780 nm is offset 400 and holds 0.4.
        return std::to_string(380 + (i - 128)) + "," + std::to_string(static_cast<double>(i - 128) / 1000.0);
    });
}

TEST(SekonicC7000Import, FixedLinesGiveTheSpectrumAndAShortFileIsRefused)
{
    const TextImportResult r = ImportInstrument(&ImportSekonicC7000Text, SekonicText(540));
    ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
    const Specimen& s = *r.Specimens[0];
    EXPECT_EQ(s.Id1, "Lamp 3");
    EXPECT_EQ(s.AcquireDate, "2021-03-04 10:11:12");
    EXPECT_EQ(s.Type, 0);
    // 540 lines hold 412 spectral lines, 380 to 791 nm; the last 11 lie past the end of the grid
    // and are left out.
    EXPECT_EQ(s.NumData, 401);
    EXPECT_DOUBLE_EQ(At(s, 380), 0.0);
    EXPECT_DOUBLE_EQ(At(s, 780), 0.4);
    EXPECT_EQ(s.Instrument, "Sekonic C-7000");
    EXPECT_EQ(s.Geometry, "d/0");

    // 200 lines hold only 72 spectral lines, ending at 451 nm. The file is refused whole, not
    // imported as a partial spectrum, and the message names its line count.
    const TextImportResult shortFile = ImportInstrument(&ImportSekonicC7000Text, SekonicText(200));
    EXPECT_TRUE(shortFile.Specimens.empty());
    EXPECT_THAT(shortFile.Message, HasSubstr("200"));
}

// Builds a file whose wavelengths have a decimal comma and whose values have a decimal point, with
// two spaces and a tab taking turns between them, so the importer must cope with all of these.
// Wavelengths keep at most three decimals, and trailer is appended as it stands, so it must bring
// its own line end.
std::string StellarNet(const std::string& avgLine, double first, double step, int64_t count,
                       const std::function<double(double)>& value, const std::string& trailer)
{
    std::string text = "\" File: lamp.ssm\n" + avgLine + "\n";
    for (int64_t i = 0; i < count; ++i) {
        const double nm = first + step * static_cast<double>(i);
        text += Format(nm, "0.0##", ',') + (i % 2 ? "\t" : "  ") + Format(value(nm), "0.0####", '.') + "\n";
    }
    return text + trailer;
}

TEST(StellarNetImport, SpacingsReadOntoTheOneNanometreGrid)
{
    // 1 nm from 385: each sample at its own wavelength, 380 to 384 nm stay 0.
    const auto oneNm = ImportInstrument(&ImportStellarNetText,
                              StellarNet("Int:10 Avg:100 Smooth", 385, 1, 500, [](double nm) { return nm; }, ": 9\n"));
    ASSERT_EQ(oneNm.Specimens.size(), 1u) << oneNm.Message;
    const Specimen& s = *oneNm.Specimens[0];
    EXPECT_EQ(s.Id1, "Untitled-0");
    EXPECT_EQ(s.Type, 0);
    EXPECT_EQ(s.NMeasurements, 100);
    EXPECT_EQ(s.Instrument, "StellarNet");
    EXPECT_DOUBLE_EQ(At(s, 384), 0.0);
    // The file holds 385 at 385 nm and the result is a hundredth of that. The other spacings below
    // are expected back at the size written.
    EXPECT_NEAR(At(s, 385), 3.85, 1e-12);
    EXPECT_NEAR(At(s, 780), 7.80, 1e-12);

    // Finer than 1 nm: straight lines between the samples around each point.
    const auto fine = ImportInstrument(&ImportStellarNetText,
                             StellarNet("Avg:3 ", 350.25, 0.5, 1000, [](double nm) { return 2 * nm; }, ": 1\n"));
    ASSERT_EQ(fine.Specimens.size(), 1u) << fine.Message;
    EXPECT_EQ(fine.Specimens[0]->NMeasurements, 3);
    // The samples around 380 nm are 379.75 and 380.25, holding 759.5 and 760.5; halfway between
    // them is 760.
    EXPECT_NEAR(At(*fine.Specimens[0], 380), 760.0, 1e-9);
    EXPECT_NEAR(At(*fine.Specimens[0], 600), 1200.0, 1e-9);

    // 1.3 nm written with a few decimals is 1.3 nm despite rounding noise.
    const auto pointThree = ImportInstrument(&ImportStellarNetText,
                                   StellarNet("Avg:1", 380, 1.3, 309, [](double) { return 5.0; }, ""));
    ASSERT_EQ(pointThree.Specimens.size(), 1u) << pointThree.Message;
    // 309 lines at 1.3 nm reach 780.4 nm, just past the end of the grid. The value is constant, so
    // this checks that the spacing is accepted, not how points are interpolated.
    EXPECT_NEAR(At(*pointThree.Specimens[0], 500), 5.0, 1e-9);

    const auto twoNm = ImportInstrument(&ImportStellarNetText,
                              StellarNet("Avg:1", 380, 2, 201, [](double) { return 4.0; }, ""));
    ASSERT_EQ(twoNm.Specimens.size(), 1u) << twoNm.Message;
    // 381 nm lies between the samples at 380 and 382 nm, so it has to be filled in.
    EXPECT_NEAR(At(*twoNm.Specimens[0], 381), 4.0, 1e-9);
}

TEST(StellarNetImport, UnsupportedSpacingAndTooFewLinesSaySo)
{
    // The message below contains a formatted number, and the separator is a setting shared beyond
    // this test, so it is fixed before the text is compared.
    SetDecimalSeparator('.');
    const auto odd = ImportInstrument(&ImportStellarNetText, StellarNet("Avg:1", 380, 1.25, 100, [](double) { return 1.0; }, ""));
    EXPECT_TRUE(odd.Specimens.empty());
    // The spacing of 1.25 nm is shown with one decimal, as 1.2.
    EXPECT_THAT(odd.Message, StartsWith("Unable to import data, bandwidth of 1.2 not supported."));
    // A single sample has no second wavelength from which to take a spacing.
    const auto one = ImportInstrument(&ImportStellarNetText, StellarNet("Avg:1", 380, 1, 1, [](double) { return 1.0; }, ": 9\n"));
    EXPECT_THAT(one.Message, StartsWith(kStellarNetNoData));
}

std::string SdhText(int64_t dataLines, double first, double step, const std::function<double(double)>& value)
{
    // One header line, then channel number, wavelength and value. Channels are numbered from 1
    // while j starts at 0, so the first channel lies at the wavelength first.
    return "Channel\tWavelength\tIntensity\n" + InstrumentLines(dataLines, [&](int64_t j) {
               const double nm = first + step * static_cast<double>(j);
               return std::to_string(j + 1) + "  " + Format(nm, "0.0##", '.') + "\t" + Format(value(nm), "0.0###", '.');
           });
}

TEST(SolarLaserSDHImport, EachPointLiesOnTheLineThroughTheChannelsAroundIt)
{
    // 2 nm channels from 300 nm: a channel per grid point would fall behind.
    const auto r = ImportInstrument(&ImportSolarLaserSDHText, SdhText(1024, 300.5, 2, [](double nm) { return 10 * nm; }));
    ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
    const Specimen& s = *r.Specimens[0];
    EXPECT_EQ(s.Instrument, "SpectraStar SDH-I");
    EXPECT_EQ(s.NumData, 401);
    // The channels around 380 nm are 378.5 and 380.5, holding 3785 and 3805; three quarters of the
    // way along is 3800. The result is then divided by 16383.
    EXPECT_NEAR(At(s, 380), 3800.0 / 16383.0, 1e-12);
    EXPECT_NEAR(At(s, 781 - 1), 7800.0 / 16383.0, 1e-12);

    const auto shortFile = ImportInstrument(&ImportSolarLaserSDHText, SdhText(1000, 300, 1, [](double) { return 1.0; }));
    EXPECT_TRUE(shortFile.Specimens.empty());
    // 1000 is the number of data lines; the header would make it 1001.
    EXPECT_THAT(shortFile.Message, HasSubstr("1000"));
}

TEST(RadInstImport, TheGridComesFromTheFileWavelengths)
{
    const std::string header = "Radiometer\n  Lamp A  \n";
    // 431 samples from 370 to 800 nm, each twice its wavelength, so the file reaches beyond the
    // expected grid at both ends. With blankBetween an empty line follows each sample.
    auto data = [](bool blankBetween) {
        return InstrumentLines(431, [blankBetween](int64_t i) {
            const int64_t nm = 370 + i;
            return std::to_string(nm) + "\t" + std::to_string(nm * 2) + (blankBetween ? "\n" : "");
        });
    };
    const auto everyNm = ImportInstrument(&ImportRadInstText, header + data(true));
    ASSERT_EQ(everyNm.Specimens.size(), 1u) << everyNm.Message;
    const Specimen& a = *everyNm.Specimens[0];
    // The spaces around the name in the header are removed.
    EXPECT_EQ(a.Id1, "Lamp A");
    EXPECT_EQ(a.DataStart, 380);
    EXPECT_EQ(a.DataEnd, 780);
    EXPECT_EQ(a.DataInc, 1);
    EXPECT_EQ(a.NumData, 401);
    EXPECT_DOUBLE_EQ(At(a, 781 - 1), 1560.0);

    // Without the lines between, every second line is a data line: 2 nm.
    const auto everySecond = ImportInstrument(&ImportRadInstText, header + data(false));
    ASSERT_EQ(everySecond.Specimens.size(), 1u) << everySecond.Message;
    const Specimen& b = *everySecond.Specimens[0];
    EXPECT_EQ(b.DataInc, 2);
    EXPECT_EQ(b.NumData, 201);
    EXPECT_DOUBLE_EQ(At(b, 500), 1000.0);
    // Data1nm has one value per nanometre from 380 nm, so index 121 is 501 nm. The file's 2 nm
    // grid skips it, and it lies halfway between 1000 at 500 nm and 1004 at 502 nm.
    EXPECT_DOUBLE_EQ(b.Data1nm.Read()[121], 1002.0);

    // Both wavelengths lie below 380 nm, so nothing is left for the grid.
    const auto below = ImportInstrument(&ImportRadInstText, header + "370\t1\n375\t1\n");
    EXPECT_TRUE(below.Specimens.empty());
    EXPECT_THAT(below.Message, StartsWith(kRadInstNoData));
}

TEST(RadInstImport, AWavelengthOutOfStepStopsWithTheFileText)
{
    // Far below or above the range of whole numbers the step is worked in.
    const std::string header = "Radiometer\nLamp\n380\t1\n\n381\t1\n\n";
    // The header's samples at 380 and 381 nm set a step of 1 nm, and each case supplies the next
    // sample. The first two do not fit a 64-bit whole number, the third repeats a wavelength and
    // the fourth goes backwards; named is the part of the message that must quote both
    // wavelengths.
    const struct {
        std::string line;
        std::string named;
    } cases[] = {
        {"-9.3e18\t1", "(-9.3e18 nm after 381 nm)"},
        {"-1e300\t1", "(-1e300 nm after 381 nm)"},
        {"381\t1", "(381 nm after 381 nm)"},
        {"200\t1", "(200 nm after 381 nm)"},
    };
    for (const auto& c : cases) {
        const auto r = ImportInstrument(&ImportRadInstText, header + c.line + "\n");
        EXPECT_TRUE(r.Specimens.empty()) << c.line;
        EXPECT_THAT(r.Message, HasSubstr("not evenly spaced " + c.named)) << c.line;
    }
    // A first wavelength beyond the range, then one below it.
    const auto high = ImportInstrument(&ImportRadInstText, "Radiometer\nLamp\n1e19\t1\n\n-1e19\t1\n");
    EXPECT_TRUE(high.Specimens.empty());
    // 1e19 is held at the largest 64-bit whole number, and that is what the message shows as the
    // previous wavelength. The wavelength out of step is quoted as the file has it.
    EXPECT_THAT(high.Message, HasSubstr("(-1e19 nm after 9223372036854775807 nm)"));
}

// A sample no saved single holds is refused; a wavelength of that size is
// out of step, as above.
TEST(RadInstImport, ASampleNoDocumentKeepsIsRefused)
{
    // The largest single is about 3.4028e38. 1e308 still fits a double and 3.5e38 is only just too
    // large, so the limit tested is that of the single; 3.4e38 below it is accepted.
    for (const char* value : {"1e308", "3.5e38"}) {
        const auto r = ImportInstrument(&ImportRadInstText, "Radiometer\nLamp\n380\t1\n\n381\t" + std::string(value) + "\n");
        EXPECT_TRUE(r.Specimens.empty()) << value;
        EXPECT_THAT(r.Message, HasSubstr("holds a spectral value that is too large")) << value;
    }
    EXPECT_EQ(ImportInstrument(&ImportRadInstText, "Radiometer\nLamp\n380\t1\n\n381\t3.4e38\n").Specimens.size(), 1u);
}

TEST(LinePerValueImport, BlocksGiveSpecimensWithTheirTypesAndGrids)
{
    // The first line is the number of blocks. Each block is then name, type, first and last
    // wavelength, step, number of values and the values, one per line.
    const std::string text = "2\nTile 7\nReflective\n400\n430\n10\n4\n0.12\n0.25\n0.4\n0.5\n"
                             "Lamp\nEMISSIVE-LIGHT\n380\n400\n10\n3\n1.5\n2\n2.5\n";
    const auto r = ImportInstrument(&ImportLinePerValueText, text);
    ASSERT_EQ(r.Specimens.size(), 2u) << r.Message;
    EXPECT_EQ(r.Specimens[0]->Id1, "Tile 7");
    // The type comes from the word in the block, whatever its case: "Reflective" gives 3 here and
    // "EMISSIVE-LIGHT" gives 0 below.
    EXPECT_EQ(r.Specimens[0]->Type, 3);
    EXPECT_EQ(r.Specimens[0]->DataStart, 400);
    EXPECT_EQ(r.Specimens[0]->DataEnd, 430);
    EXPECT_EQ(r.Specimens[0]->NumData, 4);
    EXPECT_DOUBLE_EQ(At(*r.Specimens[0], 430), 0.5);
    EXPECT_EQ(r.Specimens[1]->Id1, "Lamp");
    EXPECT_EQ(r.Specimens[1]->Type, 0);
    EXPECT_DOUBLE_EQ(At(*r.Specimens[1], 400), 2.5);
}

TEST(LinePerValueImport, CountsAndStepsFromTheFileAreChecked)
{
    // A block that is valid by itself, so each case fails only through its block count or through
    // the block added after it.
    const std::string block = "Tile\nreflective\n400\n420\n10\n3\n0.1\n0.2\n0.3\n";
    struct Case {
        std::string text;
        std::size_t kept;
    };
    // A bad block count is refused before any block is read, so even the valid first block is not
    // kept. A fault inside the second block leaves the first one in the result.
    const Case cases[] = {
        {"3\n" + block, 0},                                         // more blocks announced than lines
        {"-1\n" + block, 0},                                        // negative count
        {"2\n" + block + "Bad\nreflective\n400\n420\n0\n3\n1\n2\n3\n", 1},     // zero step
        {"2\n" + block + "Big\nreflective\n400\n420\n10\n3002\n1\n2\n3\n", 1},  // too many values
        {"2\n" + block + "Cut\nreflective\n400\n420\n10\n5\n1\n2\n", 1},        // ends inside the values
    };
    for (const Case& c : cases) {
        const auto r = ImportInstrument(&ImportLinePerValueText, c.text);
        EXPECT_EQ(r.Specimens.size(), c.kept) << c.text;
        EXPECT_THAT(r.Message, HasSubstr("** Error **")) << c.text;
    }
}

} // namespace
