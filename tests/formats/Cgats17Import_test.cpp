// The CGATS.17 import: hand-written files in every accepted form, each
// refusal, and round trips of our own export.
#include "formats/Cgats17Import.h"
#include "support/DecimalSeparator.h"

#include "common/NumberFormat.h"
#include "formats/Cgats17Export.h"
#include "formats/SpecimenFixtures.h"
#include "formats/SpectralExport.h"
#include "support/Files.h"
#include "support/FiniteColorimetry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using ::testing::ElementsAre;

// Starts from a fresh result on each call, so nothing carries over between imports. What
// ImportCGATS17Text returns is not looked at: the tests judge an import by Message and by the
// specimens left in the result.
Cgats17ImportResult Import(const std::string& text)
{
    Cgats17ImportResult r;
    ImportCGATS17Text(text, D65Conditions(), r);
    return r;
}

// Stops at NumData, so that storage behind the last sample cannot enter a comparison.
std::vector<double> Values(const Specimen& s)
{
    return std::vector<double>(s.DataOriginal.begin(), s.DataOriginal.begin() + s.NumData);
}

// The fixtures and the fuzzer's regression inputs.
std::filesystem::path DataDir()
{
    return TestDataDir() / "cgats17";
}

// Every accepted form: lower-case keywords, a comment, quoted values with
// inner blanks, an unquoted value, a record over two lines, two records on
// one line, a surplus record, decimal commas, keywords between two blocks.
const std::string kTwoBlocks = Slurp(DataDir() / "two_blocks.txt");

// Shared by the three line-end variants, which must give identical results. The ASSERT on the
// count leaves only this function, but it does so before the three specimens are dereferenced.
void ExpectTwoBlocks(const Cgats17ImportResult& r)
{
    EXPECT_EQ(r.Message, "");
    EXPECT_TRUE(r.DescriptionRead);
    EXPECT_EQ(r.Description, "Two \"blocks\"");
    ASSERT_EQ(r.Specimens.size(), 3u);
    const Specimen& a = *r.Specimens[0];
    const Specimen& b = *r.Specimens[1];
    const Specimen& c = *r.Specimens[2];

    EXPECT_EQ(a.Id1, "patch one");
    EXPECT_EQ(b.Id1, "two");
    EXPECT_EQ(c.Id1, "");  // an unquoted SAMPLE_ID
    for (const Specimen* s : {&a, &b, &c}) {
        EXPECT_EQ(s->Type, 3);
        EXPECT_EQ(s->DataStart, 400);
        EXPECT_EQ(s->DataInc, 10);
        EXPECT_EQ(s->NumData, 3);
        // The end follows from the other three fields: 400 + (3 - 1) * 10 = 420.
        EXPECT_EQ(s->DataEnd, 420);
        EXPECT_EQ(s->Instrument, "i1Pro");
        EXPECT_EQ(s->Geometry, "45/0");
        // Both blanks must survive, so a quoted value may not be put together again from words
        // split at blanks.
        EXPECT_EQ(s->Originator, "Press  proof");
        EXPECT_TRUE(s->Data1nmAvailable);
    }
    // Only the first two wavelengths count; values in column order.
    using ::testing::DoubleEq;
    // DoubleEq allows four units in the last place, so the check does not hang on how a scaled
    // value such as 0.453 was rounded.
    EXPECT_THAT(Values(a), ElementsAre(DoubleEq(0.453), DoubleEq(0.5), DoubleEq(0.55)));
    EXPECT_THAT(Values(b), ElementsAre(DoubleEq(0.1), DoubleEq(0.2), DoubleEq(0.3)));
    EXPECT_THAT(Values(c), ElementsAre(DoubleEq(0.015), DoubleEq(0.025), DoubleEq(0.0)));
    EXPECT_EQ(a.AcquireDate, "");  // CREATED without quotes
    EXPECT_EQ(a.Filter, "UV cut");
    EXPECT_EQ(a.Manufacturer, "");
    // The third record carries the keywords in force when it was read. The first keeps its own
    // filter, so a later keyword must not reach back to records already imported.
    EXPECT_EQ(c.AcquireDate, "2024-05-07 10:00:00");
    EXPECT_EQ(c.Filter, "Polarizer");
    EXPECT_EQ(c.Manufacturer, "Acme");
}

TEST(Cgats17Import, AcceptsEveryFormWithLfCrLfAndCrLineEnds)
{
    const std::string lf = kTwoBlocks;
    // Replaces each line feed by the given ending and leaves other characters alone. The fixture
    // itself must therefore have bare line feeds: with CR LF in it, the second variant would hold
    // CR CR LF.
    const auto ending = [&lf](const std::string& end) {
        std::string text;
        for (char c : lf)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    ExpectTwoBlocks(Import(lf));
    ExpectTwoBlocks(Import(ending("\r\n")));
    // No line feed is left in this text, so a reader that splits at line feeds alone would see one
    // single line.
    ExpectTwoBlocks(Import(ending("\r")));
}

// The header's texts are held once for the records after them, as a
// document's read holds its repeated texts; a keyword between two blocks
// gives the records after it a block of their own.
TEST(Cgats17Import, TheRecordsAfterAHeaderShareItsTexts)
{
    const Cgats17ImportResult r = Import(kTwoBlocks);
    ASSERT_EQ(r.Specimens.size(), 3u);
    // The references point to specimens held through r, which has to stay alive as long as they
    // are used.
    const Specimen& a = *r.Specimens[0];
    const Specimen& b = *r.Specimens[1];
    const Specimen& c = *r.Specimens[2];
    // Sharing is tested, not equality: separate copies of the same text would compare equal and
    // hide the loss.
    EXPECT_TRUE(a.Originator.SharesWith(b.Originator));
    EXPECT_TRUE(a.Originator.SharesWith(c.Originator));
    // The first two records have the same repeated texts and must give one identity. The third
    // differs, in its manufacturer for one, so it needs another.
    EXPECT_EQ(a.RepeatedIdentity(), b.RepeatedIdentity());
    EXPECT_NE(a.RepeatedIdentity(), c.RepeatedIdentity());
    EXPECT_EQ(a.Manufacturer, "");
    EXPECT_EQ(c.Manufacturer, "Acme");
}

// The fields are found by name and not by place: SAMPLE_ID comes last here, behind LAB_L. The
// count of 6 is two pairs plus these two names; counting SAMPLE_NAME as well would give 7 and a
// mismatch.
TEST(Cgats17Import, DecimalValuesAndOtherFieldsAfterThePairs)
{
    // Names on the BEGIN_DATA_FORMAT line itself are not counted.
    const auto r = Import("CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT SAMPLE_NAME\n"
                          "SPECTRAL_NM SPECTRAL_DEC SPECTRAL_NM SPECTRAL_DEC LAB_L SAMPLE_ID\nEND_DATA_FORMAT\n"
                          "NUMBER_OF_SETS 1\nBEGIN_DATA\n380 0.453 390 0,5 52.1 \"a b\"\nEND_DATA\n");
    ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
    EXPECT_EQ(r.Specimens[0]->Id1, "a b");
    EXPECT_EQ(r.Specimens[0]->DataStart, 380);
    EXPECT_EQ(r.Specimens[0]->DataEnd, 390);
    // Plain doubles in ElementsAre are compared exactly. Values given as decimals must be stored
    // as parsed, and 0,5 must read as 0.5.
    EXPECT_THAT(Values(*r.Specimens[0]), ElementsAre(0.453, 0.5));
}

// Makes a file of one block. The field count is passed apart from the names so that a case can let
// them disagree. The data must end its own lines, because END_DATA follows it directly; an empty
// sets argument leaves just a blank line where the count would be.
std::string Cgats17Text(int fields, const std::string& names, const std::string& sets, const std::string& data)
{
    return "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(fields) + "\nBEGIN_DATA_FORMAT\n" + names
           + "\nEND_DATA_FORMAT\n" + sets + "\nBEGIN_DATA\n" + data + "END_DATA\n";
}

// Five names, one ID and two pairs, so 5 is the field count that agrees with this format and the
// next.
const std::string kPct = "SAMPLE_ID SPECTRAL_NM SPECTRAL_PCT SPECTRAL_NM SPECTRAL_PCT";
const std::string kDec = "SAMPLE_ID SPECTRAL_NM SPECTRAL_DEC SPECTRAL_NM SPECTRAL_DEC";
// Valid under both formats, but with different values: the 10 at 400 nm is 0.1 as a percentage and
// 10 as a decimal.
const std::string kRecordA = "\"a\" 400 10 410 20\n";
const std::string kRecordB = "\"b\" 400 30 410 40\n";

// After a fault in the data or the format, the message gives the reason and then how many
// specimens were kept. Records completed before the fault stay; the faulty or cut one is dropped
// whole.
TEST(Cgats17Import, RefusalsSayWhyAndKeepWhatWasRead)
{
    // Limits apply to the value after scaling: 3.5e40 percent is 3.5e38, above the largest single
    // of about 3.4028e38. In the overflow case each wavelength fits 64 bits, but their distance of
    // 1.8e19 does not. The count of 4000000000000000000 shows that an announced number may not
    // decide how much memory is set aside.
    const struct {
        const char* name;
        std::string text;
        std::string message;
        // The number of specimens expected in the result, checked apart from the number named in
        // the message so that the two cannot drift apart unnoticed.
        std::size_t kept;
    } cases[] = {
        {"no spectral data", "CGATS.17\nNUMBER_OF_FIELDS 1\n", kCgatsNoSpectralData, 0},
        {"SPECTRAL_NM only on the last line", "CGATS.17\nNUMBER_OF_FIELDS 1\nSPECTRAL_NM", kCgatsNoSpectralData, 0},
        {"field count differs", Cgats17Text(4, kPct, "NUMBER_OF_SETS 1", kRecordA),
         std::string(kCgatsFieldCountMismatch) + " No specimen was read.", 0},
        {"field count after the format",
         "CGATS.17\nBEGIN_DATA_FORMAT\n" + kPct + "\nEND_DATA_FORMAT\nNUMBER_OF_FIELDS 5\nNUMBER_OF_SETS 1\n"
             "BEGIN_DATA\n" + kRecordA + "END_DATA\n",
         std::string(kCgatsFieldCountMismatch) + " No specimen was read.", 0},
        {"mixed percent and decimal",
         Cgats17Text(5, "SAMPLE_ID SPECTRAL_NM SPECTRAL_PCT SPECTRAL_NM SPECTRAL_DEC", "NUMBER_OF_SETS 1", kRecordA),
         std::string(kCgatsMixedPercentDecimal) + " No specimen was read.", 0},
        {"neither percent nor decimal", Cgats17Text(3, "SAMPLE_ID SPECTRAL_NM SPECTRAL_NM", "NUMBER_OF_SETS 1", "\"a\" 400 410\n"),
         std::string(kCgatsNoValueKind) + " No specimen was read.", 0},
        {"no NUMBER_OF_SETS", Cgats17Text(5, kPct, "", kRecordA), std::string(kCgatsNoSetCount) + " No specimen was read.", 0},
        {"negative NUMBER_OF_SETS", Cgats17Text(5, kPct, "NUMBER_OF_SETS -2", kRecordA),
         "** Error ** NUMBER_OF_SETS is below 0 (-2). No specimen was read.", 0},
        {"END_DATA before the announced records", Cgats17Text(5, kPct, "NUMBER_OF_SETS 3", kRecordA + kRecordB),
         "** Error ** A data block ends after 2 of the 3 records that its NUMBER_OF_SETS announced. "
         "2 specimens were read and are kept.", 2},
        {"a record cut by END_DATA", Cgats17Text(5, kPct, "NUMBER_OF_SETS 2", kRecordA + "\"b\" 400 30\n"),
         "** Error ** A data block ends after 1 of the 2 records that its NUMBER_OF_SETS announced. "
         "1 specimen was read and is kept.", 1},
        {"the file ends before the announced records",
         "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n" + kPct + "\nEND_DATA_FORMAT\n"
             "NUMBER_OF_SETS 4000000000000000000\nBEGIN_DATA\n" + kRecordA,
         "** Error ** A data block ends after 1 of the 4000000000000000000 records that its NUMBER_OF_SETS "
         "announced. 1 specimen was read and is kept.", 1},
        {"no END_DATA_FORMAT", "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\n" + kPct + "\nLAB_L\n",
         std::string(kCgatsFormatNotEnded) + " No specimen was read.", 0},
        {"a zero wavelength step", Cgats17Text(5, kPct, "NUMBER_OF_SETS 2", kRecordA + "\"flat\" 400 30 400 40\n"),
         "** Error ** Record 2 (\"flat\") cannot be imported: The spectrum's wavelength step must be at least 1 nm. "
         "1 specimen was read and is kept.", 1},
        {"a value beyond double", Cgats17Text(5, kPct, "NUMBER_OF_SETS 1", "\"big\" 400 1e999 410 1\n"),
         "** Error ** Record 1 (\"big\") holds a spectral value that is too large. No specimen was read.", 0},
        // Finite values that no saved single can hold, after the earlier records.
        {"1e308 percent", Cgats17Text(5, kPct, "NUMBER_OF_SETS 2", kRecordA + "\"big\" 400 1e308 410 1\n"),
         "** Error ** Record 2 (\"big\") holds a spectral value that is too large. "
         "1 specimen was read and is kept.", 1},
        {"1.7e308", Cgats17Text(5, kDec, "NUMBER_OF_SETS 3", kRecordA + kRecordB + "\"big\" 400 1 410 1.7e308\n"),
         "** Error ** Record 3 (\"big\") holds a spectral value that is too large. "
         "2 specimens were read and are kept.", 2},
        {"3.5e38", Cgats17Text(5, kDec, "NUMBER_OF_SETS 2", kRecordA + "\"big\" 400 3,5e38 410 1\n"),
         "** Error ** Record 2 (\"big\") holds a spectral value that is too large. "
         "1 specimen was read and is kept.", 1},
        {"3.5e40 percent", Cgats17Text(5, kPct, "NUMBER_OF_SETS 2", kRecordA + "\"big\" 400 1 410 -3.5e40\n"),
         "** Error ** Record 2 (\"big\") holds a spectral value that is too large. "
         "1 specimen was read and is kept.", 1},
        {"wavelengths that overflow", Cgats17Text(5, kPct, "NUMBER_OF_SETS 1", "\"w\" -9e18 1 9e18 1\n"),
         "** Error ** Record 1 (\"w\") has wavelengths that describe no spectrum. No specimen was read.", 0},
        {"a fault in the second block keeps the first",
         Cgats17Text(5, kPct, "NUMBER_OF_SETS 2", kRecordA + kRecordB)
             + "NUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n" + kPct + "\nEND_DATA_FORMAT\n",
         std::string(kCgatsFieldCountMismatch) + " 2 specimens were read and are kept.", 2},
        {"NUMBER_OF_SETS 0", Cgats17Text(5, kPct, "NUMBER_OF_SETS 0", ""), "", 0},
    };
    for (const auto& c : cases) {
        const auto r = Import(c.text);
        // EXPECT lets the remaining cases run after a failure, and the name tells which case it
        // was.
        EXPECT_EQ(r.Message, c.message) << c.name;
        EXPECT_EQ(r.Specimens.size(), c.kept) << c.name;
    }
}

// The largest values a saved single holds, as decimals and as percentages,
// are kept with finite colorimetry.
TEST(Cgats17Import, TheLargestValuesADocumentKeepsAreImportedFinite)
{
    // As a double, 3.4028235e38 lies slightly above the largest single but rounds to it. A limit
    // that compared the doubles directly would refuse this value.
    const auto dec = Import(Cgats17Text(5, kDec, "NUMBER_OF_SETS 1", "\"dec\" 400 3.4e38 410 3.4028235e38\n"));
    const auto pct = Import(Cgats17Text(5, kPct, "NUMBER_OF_SETS 1", "\"pct\" 400 3.4e40 410 3,4e40\n"));
    for (const auto* r : {&dec, &pct}) {
        EXPECT_EQ(r->Message, "");
        ASSERT_EQ(r->Specimens.size(), 1u);
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the entries.
        EXPECT_EQ(NonFiniteColorimetry(*r->Specimens[0]), std::vector<std::string>{}) << r->Specimens[0]->Id1;
    }
    // The percentage is divided by 100, 3.4e40 becoming 3.4e38, and may be off in the last bits;
    // hence no exact comparison.
    EXPECT_DOUBLE_EQ(pct.Specimens[0]->DataOriginal[0], 3.4e38);
}

// Inputs that are refused run here too, so the message is not checked. The rule is that whatever
// was kept, even after a fault, has at least one sample and its 1 nm data.
TEST(Cgats17Import, EveryKeptInputImportsOnlyCompleteSpecimens)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
        const auto r = Import(Slurp(entry.path()));
        ++files;
        for (const auto& s : r.Specimens)
            EXPECT_TRUE(s->NumData >= 1 && s->Data1nmAvailable) << entry.path();
    }
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(files, 2);
}

TEST(Cgats17Import, TooManyWavelengthsAreRefusedBeforeAnyRecord)
{
    std::string names = "SAMPLE_ID";
    for (int k = 0; k < 3002; ++k)
        names += " SPECTRAL_NM SPECTRAL_DEC";
    // The field count, 1 + 2 * 3002 = 6005, agrees with the names, so a count mismatch cannot be
    // the reason for the refusal. The record is far too short on purpose: had the data been read
    // first, the message would speak of the block's end.
    const auto r = Import(Cgats17Text(1 + 2 * 3002, names, "NUMBER_OF_SETS 1", "\"a\" 1 2\n"));
    EXPECT_EQ(r.Message, std::string(kCgatsTooManyWavelengths) + " No specimen was read.");
}

// Our export read back: same names, sampling and values to the written precision.
void RoundTrip(int64_t start, int64_t end, int64_t inc, bool asDecimal, char decimalSeparator)
{
    SCOPED_TRACE(std::to_string(inc) + " nm, " + (asDecimal ? "decimal" : "percent") + ", separator "
                 + decimalSeparator);
    std::vector<std::shared_ptr<Specimen>> set;
    for (int i = 0; i < 3; ++i) {
        // The types run 3, 4, 3, and the sine's period changes with i, so specimens that swapped
        // places would show in their values. These stay between 0.02 and 0.92.
        auto s = MakeSpectrum("patch \"" + std::to_string(i) + "\"", 3 + i % 2, start, end, inc, [i](int64_t nm) {
            return 0.02 + 0.9 * (0.5 + 0.5 * std::sin(static_cast<double>(nm) / (30.0 + 10 * i)));
        });
        s->Instrument = "i1Pro 3";
        s->Geometry = "45/0";
        s->Originator = "QC";
        s->AcquireDate = "2024-05-06 08:09:10";
        set.push_back(s);
    }
    Cgats17ExportOptions options;
    options.asDecimal = asDecimal;
    options.withXYZ = options.withLab = true;
    ExportHeaderInfo header;
    header.Description = "Round trip";
    header.Today = "2026-12-17";

    std::string text, message;
    {
        // The inner braces limit the separator to the export. The import after them gets no hint
        // and has to recognise a point or a comma from the text.
        const ScopedDecimalSeparator separator(decimalSeparator);
        ASSERT_TRUE(BuildCGATS17Text(Pointers(set), options, header, text, message)) << message;
    }
    const auto r = Import(text);

    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(r.Description, "Round trip");
    ASSERT_EQ(r.Specimens.size(), set.size());
    // Half the last written place: six decimals of a fraction, or four of a percentage.
    const double tolerance = 5e-7;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const Specimen& in = *set[i];
        const Specimen& out = *r.Specimens[i];
        // The export replaces double quotes inside a name by single ones, since they would end the
        // quoted value; the name comes back in that form.
        EXPECT_EQ(out.Id1, "patch '" + std::to_string(i) + "'");
        // The second specimen went out as type 4, yet an imported one has type 3.
        EXPECT_EQ(out.Type, 3);
        EXPECT_EQ(out.DataStart, start);
        EXPECT_EQ(out.DataInc, inc);
        EXPECT_EQ(out.DataEnd, end);
        EXPECT_EQ(out.Instrument, "i1Pro 3");
        EXPECT_EQ(out.Geometry, "45/0");
        EXPECT_EQ(out.Originator, "QC");
        EXPECT_EQ(out.AcquireDate, "2024-05-06 08:09:10");
        // The expected values come from the exporter's own sampling of the 1 nm grid, not from the
        // sine, so the comparison is with what was written.
        const Spectrum1nm::Values grid = in.Data1nm.Read();
        for (int64_t k = 0; k < out.NumData; ++k)
            EXPECT_NEAR(out.DataOriginal[static_cast<std::size_t>(k)], ExportSample(in, grid, out.DataStart + k * inc),
                        tolerance);
        // The file holds rounded values, so the colorimetry of both sides can agree only within a
        // tolerance.
        EXPECT_NEAR(out.Derived().Lstar, in.Derived().Lstar, 1e-4);
        EXPECT_NEAR(out.Derived().bstar, in.Derived().bstar, 1e-4);
    }
}

TEST(Cgats17Import, OurExportReadsBack)
{
    for (char separator : {'.', ','}) {
        // The ranges are whole multiples of their steps, as the check of DataEnd needs. They give
        // 401, 81, 36 and 48 samples.
        RoundTrip(380, 780, 1, true, separator);
        RoundTrip(380, 780, 5, false, separator);
        RoundTrip(380, 730, 10, true, separator);
        RoundTrip(360, 830, 10, false, separator);
    }
}

} // namespace
