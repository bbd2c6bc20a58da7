// The importers of the version-5 text exchange file, the X-Rite and
// ColorBurst CGATS.17 flavours, SOCS and MeasureTool files: hand-written
// fixtures, the faults each refuses with what it keeps, and round trips of
// our own version-5 export.
#include "formats/TextImports.h"

#include "collection/CollectionModel.h"
#include "formats/Cgats17Import.h"
#include "formats/CutFiles.h"
#include "formats/ImportRecognition.h"
#include "formats/SpecimenFixtures.h"
#include "formats/SpectrumTextExport.h"
#include "formats/Vantorel5Export.h"
#include "formats/XRiteCgatsExport.h"
#include "support/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pointwise;

std::filesystem::path TextDataDir()
{
    return TestDataDir() / "imports";
}

// Runs an importer on text in memory, with D65 as the illuminant in force. The result starts out
// empty, so the specimens, message and description that a test sees come from this one run.
TextImportResult ImportText(TextImporter importer, const std::string& text)
{
    TextImportResult r;
    importer(text, D65Conditions(), r);
    return r;
}

TextImportResult ImportFixture(TextImporter importer, const std::string& name)
{
    return ImportText(importer, Slurp(TextDataDir() / name));
}

// DataOriginal is longer than the spectrum it holds, so the copy stops after NumData values.
// Comparing the returned vector therefore checks the count as well as the values.
std::vector<double> TextValues(const Specimen& s)
{
    return std::vector<double>(s.DataOriginal.begin(), s.DataOriginal.begin() + s.NumData);
}

// Gives the identifiers in the order of import, so one comparison covers the number of specimens,
// their names and their sequence.
std::vector<std::string> Ids(const TextImportResult& r)
{
    std::vector<std::string> ids;
    for (const auto& s : r.Specimens)
        ids.push_back(s->Id1);
    return ids;
}

// --- Version-5 text ---

TEST(Vantorel5Import, TwoRunsGiveTheirRecordsWithTheKeywordsInForce)
{
    const TextImportResult r = ImportFixture(&ImportVantorel5Text, "vantorel5_two_runs.txt");
    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(r.Description, "Two runs");
    ASSERT_THAT(Ids(r), ElementsAre("A1", "A2", "B1"));
    const Specimen& a1 = *r.Specimens[0];
    EXPECT_EQ(a1.Id2, "front");
    EXPECT_EQ(a1.Id3, "x");
    EXPECT_EQ(a1.DataStart, 400);
    EXPECT_EQ(a1.DataInc, 10);
    EXPECT_EQ(a1.DataEnd, 700);
    // 400 to 700 nm in steps of 10 are 300 / 10 + 1 = 31 samples, so index 30 below is the one at
    // 700 nm.
    EXPECT_EQ(a1.NumData, 31);
    EXPECT_DOUBLE_EQ(a1.DataOriginal[0], 0.1);
    EXPECT_DOUBLE_EQ(a1.DataOriginal[30], 0.9);
    EXPECT_NEAR(a1.Data1nm.Read()[570 - 380], 0.5533, 1e-9);  // a measured wavelength keeps its value on the grid
    EXPECT_EQ(a1.AcquireDate, "2024-03-01 10:00:00");
    EXPECT_EQ(a1.Instrument, "i1Pro");
    EXPECT_EQ(a1.NMeasurements, 2);
    EXPECT_EQ(a1.Type, 3);
    // The second run leaves ORIGINATOR out and keeps the first run's.
    const Specimen& b1 = *r.Specimens[2];
    EXPECT_EQ(b1.Type, 4);
    EXPECT_EQ(b1.Originator, "Ann");
    EXPECT_DOUBLE_EQ(b1.DataOriginal[0], 0.9);
    EXPECT_DOUBLE_EQ(b1.DataOriginal[30], 0.1);
    EXPECT_EQ(b1.NumData, 31);
}

TEST(Vantorel5Import, SpecimensAreComputedUnderTheIlluminantTheFileNames)
{
    // The window opens under D65; the file names D50.
    const TextImportResult r = ImportFixture(&ImportVantorel5Text, "vantorel5_two_runs.txt");
    // ImportText passes index 4, so 2 can only come from the file.
    EXPECT_EQ(r.IlluminantIndex, 2);
    // The D50 white point for the 2-degree observer (CIE 15:2004, table T.3): 96.42, 100, 82.51.
    for (const auto& s : r.Specimens) {
        // The index alone would not show that the colours were computed again. The white point
        // does: under D65 Zn is near 108.9, far outside the tolerance around 82.51.
        EXPECT_EQ(s->IlluminantIndex, 2);
        EXPECT_NEAR(s->Xn, 96.42, 0.05);
        EXPECT_NEAR(s->Zn, 82.51, 0.05);
    }
}

TEST(Vantorel5Import, IlluminantNamesAndSpectrumTypeWords)
{
    // Illuminant names and type words are matched without regard to letter case. A name that is
    // not known, such as "LED-B1", and a missing line both leave the index of the window, and the
    // word "Paper" gives type 0.
    struct Case {
        const char* illuminantLine;
        int64_t index;  // -1: the window's own (D65 here) stays
        const char* typeWord;
        int64_t type;
    } cases[] = {
        {"ILLUMINANT\t\"d65\"", 4, "reflective", 3},
        {"ILLUMINANT\t\"ID65\"", 29, "Emissive-monitor", 1},
        {"ILLUMINANT\t\"LED-B1\"", 4, "Observer", 2},
        {"", 4, "Paper", 0},
    };
    for (const Case& c : cases) {
        // Keyword lines part their fields by TABs, the format line and the record by blanks; the
        // importer has to take both. The seven fields are one identifier and three pairs of
        // wavelength and value.
        const std::string text = std::string("Vantorel\t5.0\nNUMBER_OF_SETS\t1\n") + c.illuminantLine
                                 + "\nSPECTRUM_TYPE\t\"" + c.typeWord
                                 + "\"\nNUMBER_OF_FIELDS\t7\nBEGIN_DATA_FORMAT\nSAMPLE_ID1 SPECTRAL_NM SPECTRAL_VAL "
                                   "SPECTRAL_NM SPECTRAL_VAL SPECTRAL_NM SPECTRAL_VAL\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                   "\"s\" 400 0.5 410 0.5 420 0.5\nEND_DATA\n";
        const TextImportResult r = ImportText(&ImportVantorel5Text, text);
        ASSERT_EQ(r.Specimens.size(), 1u) << c.illuminantLine << r.Message;
        EXPECT_EQ(r.IlluminantIndex, c.index) << c.illuminantLine;
        EXPECT_EQ(r.Specimens[0]->Type, c.type) << c.typeWord;
    }
}

// Each fault ends the import with a message that says how many specimens
// are kept; the complete ones read before it stay.
TEST(Vantorel5Import, FaultsStopWithAMessageAndKeepWhatWasRead)
{
    // Announces three records but holds one complete one, "ok", so a case that adds a faulty
    // second record must end with one specimen kept. BEGIN_DATA is the seventh line, which is the
    // number the first message gives.
    const std::string head = "Vantorel\t5.0\nNUMBER_OF_SETS\t3\nNUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID1\tSPECTRAL_NM\tSPECTRAL_VAL\tSPECTRAL_NM\tSPECTRAL_VAL\nEND_DATA_FORMAT\n"
                             "BEGIN_DATA\n\"ok\" 400 1 410 2\n";
    // The added records fail in different ways: too few fields before the file ends, the
    // wavelength 400 twice and so a step of 0, 1e999 beyond the range of a double, and 1e308,
    // which a double can hold but the importer refuses. The cases without `head` fail before any
    // record is read. In the last one SPECTRAL_NM stands inside a quoted note and must not pass
    // for a column.
    struct Case {
        std::string text;
        std::size_t kept;
        std::string message;
    } cases[] = {
        {head + "\"short\" 400 1\n", 1, "The file ends inside the data block that begins on line 7."},
        {head + "\"flat\" 400 1 400 2\nEND_DATA\n", 1, "a spectrum needs a step of at least 1 nm"},
        {head + "\"huge\" 400 1e999 410 2\n", 1, "holds a spectral value that is too large"},
        {head + "\"huge\" 400 1 410 1e308\n", 1, "holds a spectral value that is too large"},
        {"Vantorel\t5.0\nNUMBER_OF_SETS\t99\nNUMBER_OF_FIELDS\t1\nBEGIN_DATA_FORMAT\nSPECTRAL_NM\nEND_DATA_FORMAT\n", 0,
         "The NUMBER_OF_SETS 99 announces more rows than the file can hold."},
        {"Vantorel\t5.0\nNUMBER_OF_FIELDS\t1\nBEGIN_DATA_FORMAT\nSAMPLE_ID1 SPECTRAL_NM\nEND_DATA_FORMAT\n", 0,
         "NUMBER_OF_FIELDS does not equal the quantity in the format definition."},
        {"Vantorel\t5.0\nNOTE\t\"SPECTRAL_NM\"", 0, "does not contain spectral data."},
    };
    for (const Case& c : cases) {
        const TextImportResult r = ImportText(&ImportVantorel5Text, c.text);
        EXPECT_EQ(r.Specimens.size(), c.kept) << c.text;
        EXPECT_THAT(r.Message, HasSubstr(c.message)) << c.text;
        // The cases that keep nothing are not held to this sentence.
        if (c.kept == 1) {
            EXPECT_THAT(r.Message, HasSubstr("1 specimen was read and is kept."));
        }
    }
}

TEST(Vantorel5Import, EndDataBeforeTheAnnouncedRowsEndsTheBlockAndMakesNoSpecimen)
{
    // Record "a" has three of its five fields when END_DATA comes, so it is dropped and does not
    // count towards the three announced. Record "b" in the next block is complete and counts as
    // the first.
    const std::string head = "Vantorel\t5.0\nNUMBER_OF_SETS\t3\nNUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID1 SPECTRAL_NM SPECTRAL_VAL SPECTRAL_NM SPECTRAL_VAL\nEND_DATA_FORMAT\n"
                             "BEGIN_DATA\n\"a\" 400 1\nEND_DATA\nBEGIN_DATA\n\"b\" 400 1 410 2\nEND_DATA\n";
    // A later block goes on where the first ended: no message while the total is reached.
    const TextImportResult full =
        ImportText(&ImportVantorel5Text, head + "BEGIN_DATA\n\"c\" 400 1 410 2\n\"d\" 400 1 410 2\nEND_DATA\n");
    EXPECT_EQ(full.Message, "");
    EXPECT_THAT(Ids(full), ElementsAre("b", "c", "d"));
    // The end of the file before it says how many of them were read.
    const TextImportResult r = ImportText(&ImportVantorel5Text, head);
    EXPECT_EQ(r.Message, "** Error ** The file ends after 1 of the 3 records that its NUMBER_OF_SETS announced. "
                         "1 specimen was read and is kept.");
    EXPECT_THAT(Ids(r), ElementsAre("b"));
}

TEST(Vantorel5Import, ARecordCutByTheEndOfTheFileIsNoSpecimen)
{
    // The text stops right after "0.1" with no line end. All five fields are there, but the
    // importer cannot know whether the last number goes on.
    const std::string head = "Vantorel\t5.0\nNUMBER_OF_SETS\t2\nNUMBER_OF_FIELDS\t5\nBEGIN_DATA_FORMAT\n"
                             "SAMPLE_ID1 SPECTRAL_NM SPECTRAL_VAL SPECTRAL_NM SPECTRAL_VAL\nEND_DATA_FORMAT\n"
                             "BEGIN_DATA\n\"a\" 400 1 410 2\n\"b\" 400 1 410 0.1";
    const TextImportResult cut = ImportText(&ImportVantorel5Text, head);
    EXPECT_EQ(cut.Message, "** Error ** The file ends inside the record on line 9: no line end and no END_DATA "
                           "follow it, so it is not imported. 1 specimen was read and is kept.");
    EXPECT_THAT(Ids(cut), ElementsAre("a"));
    // The same text continued shows why the cut record must be refused: its last value was
    // 0.180704, and keeping the record would have stored 0.1 without notice.
    const TextImportResult whole = ImportText(&ImportVantorel5Text, head + "80704\r\n");
    EXPECT_EQ(whole.Message, "");
    ASSERT_THAT(Ids(whole), ElementsAre("a", "b"));
    EXPECT_DOUBLE_EQ(whole.Specimens[1]->DataOriginal[1], 0.180704);
}

// The file cut at every line end and in the middle of every line: each cut
// either imports every record or says how many it kept, and what it keeps is
// as written.
TEST(Vantorel5Import, EveryCutOfAnExportKeepsWholeRecordsOrSaysHowManyWereKept)
{
    // Neighbours differ in type or sampling, so the export cannot describe the four specimens by
    // one common set of keywords, and the cuts also fall between differing runs. The values of
    // "card" have several decimals, so a number cut short would differ from the one written.
    const std::vector<std::shared_ptr<Specimen>> spec = {
        MakeSpectrum("paper", 3, 380, 730, 10, Ramp),
        MakeSpectrum("film", 4, 400, 700, 10, Ramp),
        MakeSpectrum("card", 3, 380, 730, 10, [](int64_t nm) { return 0.180704 + nm / 10000.0; }),
        MakeSpectrum("lamp", 0, 380, 780, 5, [](int64_t nm) { return 0.5 + nm / 1000.0; }),
    };
    TextExportOptions options;
    options.ChkSpectrum = options.ChkXYZ = options.ChkLab = true;
    TextExportConditions ec;
    ec.illuminantindex = 4;
    ec.RGBspace = "sRGB";
    // Writes each specimen on its own sampling and not on the 1 nm grid, so the records read back
    // can be compared with the original samples.
    ec.DrawWithOriginalData = true;
    std::string text, message;
    ASSERT_TRUE(Vantorel5::ExportText(spec, {0, 1, 2, 3}, ec, options, text, message)) << message;
    // The importer is handed over as a function because it has to run again on each shortened
    // text. ImportedCountText goes along so that the message of a cut can be compared with the
    // number of specimens kept.
    ExpectEveryCutKeepsWholeRecords(
        text, spec, [](const std::string& cut) { return ImportText(&ImportVantorel5Text, cut); }, &ImportedCountText);
}

// Our own export read back gives the same specimens, on their own sampling
// and on the 1 nm grid, with every value group in the records.
TEST(Vantorel5Import, OwnExportReadsBackAsTheSameSpecimens)
{
    const CollectionConditions conditions = D65Conditions();
    // The four differ in type, range and step, and the shapes are chosen to show misplaced
    // samples: "gel" jumps at 600 nm and "screen" changes from one sample to the next. The quotes
    // in the name of "gel" test what the export does to them.
    std::vector<std::shared_ptr<Specimen>> spec = {
        MakeSpectrum("paper", 3, 380, 730, 10, Ramp),
        MakeSpectrum("gel \"red\"", 4, 400, 700, 5, [](int64_t nm) { return nm > 600 ? 0.8 : 0.1; }),
        MakeSpectrum("lamp", 0, 380, 780, 5, [](int64_t nm) { return 0.5 + nm / 1000.0; }),
        MakeSpectrum("screen", 1, 380, 780, 4, [](int64_t nm) { return nm % 3 + 1.0; }),
    };
    spec[0]->Originator = "Ann";
    spec[0]->NMeasurements = 3;
    spec[1]->Id2 = "second";
    TextExportOptions options;
    // Switches the options on through pointers to the members. With all groups written, the
    // records hold many columns that are not spectral, and the importer has to find the spectrum
    // among them.
    for (bool* b : {&options.ChkSpectrum, &options.ChkXYZ, &options.ChkLab, &options.ChkRGB, &options.ChkICCT,
                    &options.ChkIndices, &options.ChkRI, &options.ChkStatusV, &options.ChkStatusM})
        *b = true;
    for (bool ownSampling : {true, false}) {
        TextExportConditions ec;
        ec.illuminantindex = 4;
        ec.RGBspace = "sRGB";
        ec.DrawWithOriginalData = ownSampling;
        std::string text, message;
        ASSERT_TRUE(Vantorel5::ExportText(spec, {0, 1, 2, 3}, ec, options, text, message)) << message;

        TextImportResult r;
        ImportVantorel5Text(text, conditions, r);
        EXPECT_EQ(r.Message, "");
        ASSERT_EQ(r.Specimens.size(), spec.size());
        for (std::size_t i = 0; i < spec.size(); ++i) {
            const Specimen& in = *spec[i];
            const Specimen& out = *r.Specimens[i];
            // The export turns double quotes inside a text into single ones, so this name cannot
            // come back as it was. The other names must return unchanged.
            EXPECT_EQ(out.Id1, in.Id1 == "gel \"red\"" ? "gel 'red'" : in.Id1.view());
            EXPECT_EQ(out.Id2, in.Id2);
            EXPECT_EQ(out.Type, in.Type);
            EXPECT_EQ(out.Originator, in.Originator);
            EXPECT_EQ(out.NMeasurements, in.NMeasurements);
            if (ownSampling) {
                EXPECT_EQ(out.DataStart, in.DataStart);
                EXPECT_EQ(out.DataInc, in.DataInc);
                EXPECT_EQ(out.NumData, in.NumData);
                // The tolerance is relative because the text holds a limited number of digits: a
                // value of 0.5 may be off by 5e-7.
                for (int64_t k = 0; k < in.NumData; ++k)
                    EXPECT_NEAR(out.DataOriginal[k], in.DataOriginal[k], 1e-6 * std::abs(in.DataOriginal[k]));
            } else {
                // Without its own sampling a specimen is written on the 1 nm grid, 380 to 780 nm,
                // which is 401 values. This holds even for "gel", which was measured from 400 to
                // 700 nm.
                EXPECT_EQ(out.DataStart, 380);
                EXPECT_EQ(out.DataInc, 1);
                EXPECT_EQ(out.NumData, 401);
            }
            // The added 1e-9 keeps the tolerance above zero where the expected value is zero or
            // close to it.
            EXPECT_NEAR(out.Xt, in.Xt, 1e-4 * std::abs(in.Xt) + 1e-9) << in.Id1;
            EXPECT_NEAR(out.Yt, in.Yt, 1e-4 * std::abs(in.Yt) + 1e-9) << in.Id1;
        }
    }
}

// A text left empty in a later block reads back empty, not as the text of
// the block before; a file where no block follows a stated text is as before.
TEST(Vantorel5Import, EmptyTextsAfterStatedOnesReadBackEmpty)
{
    const CollectionConditions conditions = D65Conditions();
    using Text = SpecimenTextField Specimen::*;
    // Pairs a text member with the keyword it is written under. The pointer to member lets one
    // loop body set and read any of these fields.
    const struct {
        Text field;
        const char* keyword;
    } fields[] = {{&Specimen::Manufacturer, "MANUFACTURER"}, {&Specimen::Material, "MATERIAL"},
                  {&Specimen::Note, "NOTE"},                 {&Specimen::AcquireNote, "ACQUIRE_NOTE"},
                  {&Specimen::ProductionDate, "PROD_DATE"},  {&Specimen::Model, "MODEL"},
                  {&Specimen::SerialNumber, "SERIAL"},       {&Specimen::Surface, "SURFACE"}};
    TextExportOptions options;
    options.ChkSpectrum = true;
    TextExportConditions ec;
    ec.illuminantindex = 4;
    ec.RGBspace = "sRGB";
    ec.Now = "2024-01-02 03:04:05";
    // `rows` picks the specimens and their order, so the same three can be exported again in
    // another sequence.
    const auto exportOf = [&](const std::vector<std::shared_ptr<Specimen>>& spec, const std::vector<int64_t>& rows) {
        std::string text, message;
        EXPECT_TRUE(Vantorel5::ExportText(spec, rows, ec, options, text, message)) << message;
        return text;
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.keyword);
        // Stated, then empty, then empty again in a block opened by another text.
        std::vector<std::shared_ptr<Specimen>> spec = {MakeSpectrum("first", 3, 380, 730, 10, Ramp),
                                                       MakeSpectrum("second", 3, 380, 730, 10, Ramp),
                                                       MakeSpectrum("third", 3, 380, 730, 10, Ramp)};
        // The first specimen states the text and the other two leave it empty. Because keywords
        // stay in force from block to block, the second needs an explicit empty line, or it would
        // read back as "hello note".
        spec[0].get()->*f.field = "hello note";
        // Another originator makes the third specimen open a block of its own. The field under
        // test is already empty by then, so its empty line must not be written again.
        spec[2]->Originator = "Ann";
        const std::string text = exportOf(spec, {0, 1, 2});
        const std::string emptyLine = std::string(f.keyword) + "\t\"\"\r\n";
        // The leading line feed ties the match to the start of a line. Without it, the search for
        // NOTE would also find the end of an ACQUIRE_NOTE line.
        const std::size_t once = text.find("\n" + emptyLine);
        EXPECT_NE(once, std::string::npos);
        // Searching on from one place past the first match shows that the empty line occurs once.
        EXPECT_EQ(text.find("\n" + emptyLine, once + 1), std::string::npos);
        TextImportResult r;
        ImportVantorel5Text(text, conditions, r);
        EXPECT_EQ(r.Message, "");
        ASSERT_EQ(r.Specimens.size(), 3u);
        EXPECT_EQ(r.Specimens[0].get()->*f.field, "hello note");
        EXPECT_EQ(r.Specimens[1].get()->*f.field, "");
        EXPECT_EQ(r.Specimens[2].get()->*f.field, "");

        // Empty before the stated one: nothing written empty.
        EXPECT_EQ(exportOf(spec, {1, 0}).find("\n" + emptyLine), std::string::npos);
    }
}

// A spectrum of one sample (a document or a paste can hold one) goes out
// in the text formats and comes back; the specimens after it are not lost.
TEST(OneSampleSpectra, ReadBackFromVersion5AndSpreadsheetText)
{
    const CollectionConditions conditions = D65Conditions();
    // Start and end are both 550, so MakeSpectrum computes 0 / 10 + 1 = 1 sample. Such a spectrum
    // has no second wavelength from which an importer could work out a step.
    const auto one = [](const std::string& id, double v) {
        return MakeSpectrum(id, 3, 550, 550, 10, [v](int64_t) { return v; });
    };
    {
        // The single sample stands between two ordinary spectra, so a reader that stopped at it
        // would lose "tile".
        const std::vector<std::shared_ptr<Specimen>> spec = {MakeSpectrum("paper", 3, 380, 730, 10, Ramp),
                                                             one("dot", 0.25), MakeSpectrum("tile", 3, 400, 700, 10, Ramp)};
        TextExportOptions options;
        options.ChkSpectrum = true;
        TextExportConditions ec;
        ec.illuminantindex = 4;
        ec.RGBspace = "sRGB";
        ec.DrawWithOriginalData = true;
        std::string text, message;
        ASSERT_TRUE(Vantorel5::ExportText(spec, {0, 1, 2}, ec, options, text, message)) << message;
        TextImportResult r;
        ImportVantorel5Text(text, conditions, r);
        EXPECT_EQ(r.Message, "");
        ASSERT_EQ(Ids(r), (std::vector<std::string>{"paper", "dot", "tile"}));
        const Specimen& dot = *r.Specimens[1];
        EXPECT_EQ(dot.NumData, 1);
        EXPECT_EQ(dot.DataStart, 550);
        EXPECT_EQ(dot.DataEnd, 550);
        EXPECT_NEAR(dot.DataOriginal[0], 0.25, 1e-9);
    }
    {
        std::string text, message;
        // Both have the same sampling, as the spreadsheet export ends at a specimen whose sampling
        // differs from those before it.
        const auto a = one("a", 0.5), b = one("b", 0.75);
        ASSERT_TRUE(BuildSpreadsheetHText({a.get(), b.get()}, ",", text, message)) << message;
        const TextImportResult r = ImportText(&ImportSpreadsheetHText, text);
        EXPECT_EQ(r.Message, "");
        ASSERT_EQ(Ids(r), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(r.Specimens[1]->NumData, 1);
        EXPECT_EQ(r.Specimens[1]->DataStart, 550);
        EXPECT_NEAR(r.Specimens[1]->DataOriginal[0], 0.75, 1e-9);
    }
}

// --- X-Rite and ColorBurst CGATS.17 ---

TEST(XRiteCgatsImport, BlocksAppendAndEndDataEndsAShortBlock)
{
    const TextImportResult r = ImportFixture(&ImportXRiteCGATS17Text, "xrite_two_blocks.txt");
    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(r.Description, "X-Rite chart");
    // This importer leaves the quotes on a sample name, whereas the version-5 importer takes them
    // off.
    ASSERT_THAT(Ids(r), ElementsAre("A1", "\"B 1\"", "C1"));
    const Specimen& a = *r.Specimens[0];
    EXPECT_EQ(a.Type, 3);
    EXPECT_EQ(a.DataStart, 380);
    EXPECT_EQ(a.DataInc, 10);
    EXPECT_EQ(a.DataEnd, 730);
    EXPECT_EQ(a.NumData, 36);
    EXPECT_DOUBLE_EQ(a.DataOriginal[0], 0.1);
    EXPECT_DOUBLE_EQ(a.DataOriginal[35], 0.9);
    // "C1" comes from the later block, so its values show that the second block was appended and
    // did not replace or repeat the first.
    EXPECT_DOUBLE_EQ(r.Specimens[2]->DataOriginal[0], 0.9);
    EXPECT_GT(a.Yt, 0.0);
    EXPECT_EQ(a.Originator, "Bob");
    EXPECT_EQ(a.AcquireDate, "March 1, 2024");
    EXPECT_EQ(a.Instrument, "i1Pro 2");
    EXPECT_EQ(a.InstrSerNum, "");
    EXPECT_EQ(a.Geometry, "45/0");
    EXPECT_EQ(a.Filter, "Polarizer");
}

TEST(ColorBurstCgatsImport, SampleIdNamesAndInstrumentationSplits)
{
    const TextImportResult r = ImportFixture(&ImportColorBurstCGATS17Text, "colorburst.txt");
    EXPECT_EQ(r.Message, "");
    ASSERT_THAT(Ids(r), ElementsAre("P1", "P2"));
    const Specimen& p = *r.Specimens[0];
    EXPECT_EQ(p.Instrument, "X-Rite i1Pro 2 SN 123456");
    // The two fields overlap: Instrument keeps the serial number as part of its text, and
    // InstrSerNum holds it again together with the part after the semicolon.
    EXPECT_EQ(p.InstrSerNum, "123456;rev");
    EXPECT_EQ(p.Filter, "M0");
    EXPECT_EQ(p.DataStart, 400);
    EXPECT_EQ(p.DataEnd, 700);
    EXPECT_EQ(p.NumData, 31);
    EXPECT_DOUBLE_EQ(p.DataOriginal[30], 0.9);
}

// A column's wavelength is the whole number after its prefix; columns may
// stand apart or run downwards; an irregular grid is refused.
TEST(XRiteCgatsImport, WavelengthGrids)
{
    // The field count is fixed at 4, so a case must name four columns and give four values. A case
    // that needs fewer spectral columns fills up with LAB columns, which the importer has to pass
    // over.
    auto file = [](const std::string& names, const std::string& row) {
        return "CGATS.17\nNUMBER_OF_FIELDS\t4\nBEGIN_DATA_FORMAT\n" + names + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t1\n"
               + "BEGIN_DATA\n" + row + "\nEND_DATA\n";
    };
    // `values` are expected in rising order of wavelength. Columns at 420, 410 and 400 nm with the
    // row "3 2 1" must give a start of 400 and the values 1, 2, 3, so the importer turns the
    // samples round and not just the range. A single column has no distance to a neighbour and
    // gets the step 1. The zeros in the refused cases are not compared.
    struct Case {
        std::string names, row;
        int64_t start, inc, end;
        std::vector<double> values;
        std::string message;
    } cases[] = {
        {"SAMPLE_NAME SPECTRAL_NM980 SPECTRAL_NM990 SPECTRAL_NM1000", "a 1 2 3", 980, 10, 1000, {1, 2, 3}, ""},
        {"SPECTRAL_NM400 SAMPLE_NAME LAB_L SPECTRAL_NM410", "1 a 99 2", 400, 10, 410, {1, 2}, ""},
        {"SAMPLE_NAME SPECTRAL_NM420 SPECTRAL_NM410 SPECTRAL_NM400", "a 3 2 1", 400, 10, 420, {1, 2, 3}, ""},
        {"SAMPLE_NAME SPECTRAL_NM400 SPECTRAL_NM410 SPECTRAL_NM430", "a 1 2 3", 0, 0, 0, {},
         "not on one regular wavelength grid (410 nm is followed by 430 nm)"},
        {"SAMPLE_NAME SPECTRAL_NM400 SPECTRAL_NMX SPECTRAL_NM420", "a 1 2 3", 0, 0, 0, {},
         "The spectral column \"SPECTRAL_NMX\" names no wavelength."},
        // One column is a spectrum of one sample.
        {"SAMPLE_NAME SPECTRAL_NM400 LAB_L LAB_A", "a 1 2 3", 400, 1, 400, {1}, ""},
        {"SAMPLE_NAME LAB_L LAB_A LAB_B", "a 1 2 3", 0, 0, 0, {}, "spectral data"},
    };
    for (const Case& c : cases) {
        const TextImportResult r = ImportText(&ImportXRiteCGATS17Text, file(c.names, c.row));
        // A faulty set of columns affects all rows of the file, so nothing is kept, and there is
        // no specimen left to check.
        if (!c.message.empty()) {
            EXPECT_THAT(r.Message, HasSubstr(c.message)) << c.names;
            EXPECT_TRUE(r.Specimens.empty());
            continue;
        }
        ASSERT_EQ(r.Specimens.size(), 1u) << c.names << r.Message;
        const Specimen& s = *r.Specimens[0];
        EXPECT_EQ(s.Id1, "a");
        EXPECT_EQ(s.DataStart, c.start) << c.names;
        EXPECT_EQ(s.DataInc, c.inc) << c.names;
        EXPECT_EQ(s.DataEnd, c.end) << c.names;
        EXPECT_EQ(TextValues(s), c.values) << c.names;
    }
}

TEST(XRiteCgatsImport, TruncatedAndOverlongCountsStopWithTheRowsRead)
{
    const std::string head = "CGATS.17\nNUMBER_OF_FIELDS\t3\nBEGIN_DATA_FORMAT\nSAMPLE_NAME SPECTRAL_NM400 "
                             "SPECTRAL_NM410\nEND_DATA_FORMAT\n";
    // Row "b" has its three fields but no line end and still counts as read. The message therefore
    // reports two of three rows.
    TextImportResult r = ImportText(&ImportXRiteCGATS17Text, head + "NUMBER_OF_SETS\t3\nBEGIN_DATA\na 1 2\nb 1 2");
    EXPECT_THAT(Ids(r), ElementsAre("a", "b"));
    EXPECT_EQ(r.Message, "** Error ** The file ends after 2 of the 3 data rows that NUMBER_OF_SETS announced. "
                         "2 specimens were read and are kept.");
    // The announced count is weighed against the size of the text before rows are read. The one
    // good row is not kept, and no room is set aside for a thousand million specimens.
    r = ImportText(&ImportXRiteCGATS17Text, head + "NUMBER_OF_SETS\t1000000000\nBEGIN_DATA\na 1 2\n");
    EXPECT_TRUE(r.Specimens.empty());
    EXPECT_THAT(r.Message, HasSubstr("announces more rows than the file can hold"));
    // END_RECORD closes the block on purpose, so one row instead of the two announced gives no
    // message, unlike a file that simply ends.
    r = ImportText(&ImportXRiteCGATS17Text, head + "NUMBER_OF_SETS\t2\nBEGIN_DATA\na 1 2\nEND_RECORD\n");
    EXPECT_THAT(Ids(r), ElementsAre("a"));
    EXPECT_EQ(r.Message, "");
}

// Our X-Rite export read back: the patch names and the 1 nm spectrum every 10 nm.
TEST(XRiteCgatsImport, OwnXRiteExportReadsBack)
{
    const auto step = [](int64_t nm) { return nm < 550 ? 0.2 : 0.7; };
    const std::vector<std::shared_ptr<Specimen>> spec = {MakeSpectrum("one", 3, 380, 730, 10, Ramp),
                                                         MakeSpectrum("two", 3, 380, 730, 5, step)};
    // The patches are named by their place on the chart, so two patches in one column come back as
    // "A1" and "A2" and not under the identifiers "one" and "two".
    XRiteExportOptions options;
    options.patchCount = 2;
    options.columnCount = 1;
    std::string text, message;
    ASSERT_TRUE(BuildXRiteCGATSText(Pointers(spec), options, ExportHeaderInfo{}, nullptr, text, message)) << message;
    // Checks first that the text would reach this importer when the kind is chosen from the file
    // itself.
    ASSERT_EQ(RecogniseImportFile(text), ImportKind::XRiteCGATS17);
    const TextImportResult r = ImportText(&ImportXRiteCGATS17Text, text);
    EXPECT_EQ(r.Message, "");
    ASSERT_THAT(Ids(r), ElementsAre("A1", "A2"));
    for (std::size_t i = 0; i < spec.size(); ++i) {
        const Specimen& out = *r.Specimens[i];
        EXPECT_EQ(out.DataInc, 10);
        // Data1nm starts at 380 nm and holds one value per nm, so sample k of the 10 nm export
        // belongs to index DataStart - 380 + 10 * k. From 380 nm, sample 3 is compared with index
        // 30, the value at 410 nm.
        for (int64_t k = 0; k < out.NumData; ++k)
            EXPECT_NEAR(out.DataOriginal[k], spec[i]->Data1nm.Read()[out.DataStart - 380 + 10 * k], 5e-7);
    }
    // The ramp on its own 10 nm grid gives the same colour (the step of the
    // second one resamples differently from 5 nm and from 10 nm).
    EXPECT_NEAR(r.Specimens[0]->Derived().Lstar, spec[0]->Derived().Lstar, 0.01);
}

TEST(ColorBurstCgatsImport, NoNmColumnBeforeTheLastLineIsNoSpectralData)
{
    // The first text has no nm_ column at all. The second has one, but on its last line, with
    // nothing after it that could hold data. Both must give the same message.
    for (const char* text : {"CGATS.17\nORIGINATOR\t\"ColorBurst\"\n", "CGATS.17\nColorBurst\nnm_380"}) {
        const TextImportResult r = ImportText(&ImportColorBurstCGATS17Text, text);
        EXPECT_EQ(r.Message, "Unable to process the CGATS.17 file because it does not contain spectral data.");
        EXPECT_TRUE(r.Specimens.empty());
    }
}

// --- SOCS ---

TEST(SocsImport, RecordsGiveReflectancesFrom400To700Nm)
{
    const TextImportResult r = ImportFixture(&ImportSOCSText, "socs_two_records.txt");
    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(r.Description, "Skin reflectances");
    ASSERT_THAT(Ids(r), ElementsAre("forehead", "cheek"));
    for (const auto& s : r.Specimens) {
        EXPECT_EQ(s->Type, 3);
        EXPECT_EQ(s->DataStart, 400);
        EXPECT_EQ(s->DataInc, 10);
        EXPECT_EQ(s->DataEnd, 700);
        EXPECT_EQ(s->NumData, 31);
        // The second record keeps the first record's texts.
        EXPECT_EQ(s->Note, "female, dry");
        EXPECT_EQ(s->Originator, "Lab");
        EXPECT_EQ(s->InstrIlluminant, "D65");
    }
    EXPECT_DOUBLE_EQ(r.Specimens[0]->DataOriginal[0], 0.20);
    EXPECT_DOUBLE_EQ(r.Specimens[0]->DataOriginal[30], 0.50);
    // Index 15 is 400 + 15 * 10 = 550 nm.
    EXPECT_DOUBLE_EQ(r.Specimens[1]->DataOriginal[15], 0.50);
}

// A record other than the 31 rows of 400 to 700 nm is refused by name; the
// records before it stay.
TEST(SocsImport, RecordsOffTheGridAreRefusedByName)
{
    const std::string good = Slurp(TextDataDir() / "socs_two_records.txt");
    // Builds a record with a chosen number of rows from a chosen wavelength in 10 nm steps. `end`
    // is passed in so that a case decides how the data block closes.
    auto record = [](int rows, int firstNm, const char* end) {
        std::string r = "SAMPLE_LOC\t\"odd\"\nNUMBER_OF_SETS\t" + std::to_string(rows) + "\nBEGIN_DATA\n";
        for (int k = 0; k < rows; ++k)
            r += std::to_string(firstNm + 10 * k) + "\t50\n";
        return r + end;
    };
    // The refusals come at different points: 36 rows by the announced count, 31 rows from 380 nm
    // by the first wavelength, as the count is right, and two rows by the number found at
    // END_DATA, as that record announces none. The last record has no end at all, so the end of
    // the file stops it.
    struct Case {
        std::string tail, message;
    } cases[] = {
        {record(36, 380, "END_DATA\n"), "The SOCS record \"odd\" announces 36 rows"},
        {record(31, 380, "END_DATA\n"), "The SOCS record \"odd\" has the wavelength 380 in row 1"},
        {"SAMPLE_LOC\t\"odd\"\nBEGIN_DATA\n400\t50\n410\t50\nEND_DATA\nEND_RECORD\n", "The SOCS record \"odd\" has 2 rows"},
        {"SAMPLE_LOC\t\"odd\"\nBEGIN_DATA\n400\t50\n", "The SOCS record \"odd\" ends with the file after 1 rows"},
    };
    for (const Case& c : cases) {
        // The odd record follows two good ones, so the check on the identifiers shows that they
        // survive the refusal and that nothing of the odd one is added.
        const TextImportResult r = ImportText(&ImportSOCSText, good + c.tail);
        EXPECT_THAT(Ids(r), ElementsAre("forehead", "cheek")) << c.message;
        EXPECT_THAT(r.Message, HasSubstr(c.message));
        EXPECT_THAT(r.Message, HasSubstr("2 specimens were read and are kept."));
    }
}

// --- MeasureTool ---

TEST(MeasureToolImport, RgbChartWithDateInstrumentAndFilter)
{
    const TextImportResult r = ImportFixture(&ImportMeasureToolText, "measuretool_rgb.txt");
    EXPECT_EQ(r.Message, "");
    // The quotes belong to the name as the file gives it and are kept.
    ASSERT_THAT(Ids(r), ElementsAre("\"Red\"", "Green"));
    for (const auto& s : r.Specimens) {
        EXPECT_EQ(s->DataStart, 400);
        EXPECT_EQ(s->DataInc, 10);
        EXPECT_EQ(s->DataEnd, 700);
        EXPECT_EQ(s->NumData, 31);
        EXPECT_EQ(s->AcquireDate, "2010-05-02");
        EXPECT_EQ(s->Instrument, "Spectrolino");
        EXPECT_EQ(s->Geometry, "45/0");
        EXPECT_EQ(s->Filter, "D65");
        EXPECT_EQ(s->InstrIlluminant, "D65");
    }
    // Indices 19 and 20 lie on either side of the steep rise of the red patch, so a shift by one
    // sample would show here.
    EXPECT_DOUBLE_EQ(r.Specimens[0]->DataOriginal[19], 0.05);  // 590 nm
    EXPECT_DOUBLE_EQ(r.Specimens[0]->DataOriginal[20], 0.8);   // 600 nm
    EXPECT_DOUBLE_EQ(r.Specimens[1]->DataOriginal[30], 0.5);
}

TEST(MeasureToolImport, ChartKindsKeywordsAfterTheDataAndDates)
{
    // `after` stands behind END_DATA. Keywords found there must still reach the specimens that
    // were read before them.
    auto file = [](const std::string& names, const std::string& row, const std::string& after) {
        return "LOGO\nNUMBER_OF_SETS\t1\nBEGIN_DATA_FORMAT\n" + names + "\nEND_DATA_FORMAT\nBEGIN_DATA\n" + row
               + "\nEND_DATA\n" + after + "\n";
    };
    // The first case puts four CMYK columns between the name and the spectrum and writes the date
    // with the month first, which must come out as 2009-12-25. The second runs its wavelengths
    // downwards, so 0.3, 0.2, 0.1 must be stored as 0.1, 0.2, 0.3. Its date already begins with
    // the year and stays as it is, time included, and "Filter=No" gives the filter "None" and the
    // illuminant "A".
    struct Case {
        std::string text;
        std::vector<double> values;
        std::string date, filter, instrIlluminant;
    } cases[] = {
        {file("id\tname\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tnm560\tnm570", "1\ta\t0\t0\t0\t0\t0.4\t0.5",
              "CREATED\t\"12/25/2009\""),
         {0.4, 0.5}, "2009-12-25", "", ""},
        {file("id\tname\tnm580\tnm570\tnm560", "1\ta\t0.3\t0.2\t0.1",
              "CREATED\t\"2010-05-12 10:00\"\nMEASUREMENT_SOURCE\t\"Filter=No\"\nINSTRUMENTATION\t\"Spectrolino\""),
         {0.1, 0.2, 0.3}, "2010-05-12 10:00", "None", "A"},
    };
    for (const Case& c : cases) {
        const TextImportResult r = ImportText(&ImportMeasureToolText, c.text);
        ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
        EXPECT_EQ(TextValues(*r.Specimens[0]), c.values);
        EXPECT_EQ(r.Specimens[0]->AcquireDate, c.date);
        EXPECT_EQ(r.Specimens[0]->Filter, c.filter);
        EXPECT_EQ(r.Specimens[0]->InstrIlluminant, c.instrIlluminant);
    }
}

TEST(MeasureToolImport, Refusals)
{
    // The value number in the conversion messages counts from 0, so the first spectral value of
    // "b" is value 0. 1.7e308 still fits a double and is refused all the same. Several texts leave
    // out END_DATA_FORMAT, and the row "a" read from them shows that BEGIN_DATA is enough to start
    // the data.
    struct Case {
        std::string text, message;
        std::size_t kept;
    } cases[] = {
        {"LGOROWLENGTH\t1\nNUMBER_OF_SETS\t1\nnm540\tnm550", "The import file did not contain any spectral data", 0},
        {"LGOROWLENGTH\t1\nBEGIN_DATA_FORMAT\nid\tname\tnm550\tnm560\nEND_DATA_FORMAT\n", "did not contain the NUMBER_OF_SETS data.", 0},
        {"LGOROWLENGTH\t1\nNUMBER_OF_SETS\t2\nBEGIN_DATA_FORMAT\nid\tname\tnm550\tnm560\nBEGIN_DATA\n1\ta\t1\t2\n"
         "2\tb\t1e999\t2\n",
         "The file could not be processed due to a format conversion error for b value 0", 1},
        {"LGOROWLENGTH\t1\nNUMBER_OF_SETS\t2\nBEGIN_DATA_FORMAT\nid\tname\tnm550\tnm560\nBEGIN_DATA\n1\ta\t1\t2\n"
         "2\tb\t1\t1.7e308\n",
         "The file could not be processed due to a format conversion error for b value 1", 1},
        {"LGOROWLENGTH\t1\nNUMBER_OF_SETS\t3\nBEGIN_DATA_FORMAT\nid\tname\tnm550\tnm560\nBEGIN_DATA\n1\ta\t1\t2\n",
         "The file ends after 1 of the 3 data rows", 1},
        {"LGOROWLENGTH\t1\nNUMBER_OF_SETS\t1\nBEGIN_DATA_FORMAT\nid\tname\tnm550\tnm560\tnm580\nBEGIN_DATA\n",
         "not on one regular wavelength grid", 0},
    };
    for (const Case& c : cases) {
        const TextImportResult r = ImportText(&ImportMeasureToolText, c.text);
        // Faults in the layout leave nothing, while faults in a later row or a missing rest keep
        // the row "a" read before them.
        EXPECT_EQ(r.Specimens.size(), c.kept) << c.message;
        EXPECT_THAT(r.Message, HasSubstr(c.message));
    }
}

// --- Recognition by first line ---

TEST(ImportRecognition, FirstLinesChooseTheirImporter)
{
    // Leading blanks, letter case and a UTF-8 byte order mark do not hinder the match of the first
    // line. For CGATS.17 the lines after the first decide: SPECTRAL_NM followed by a digit means
    // the X-Rite flavour, even if ColorBurst is named later, while a bare SPECTRAL_NM column means
    // the plain one. A spectral name on the first line itself does not count, so that text goes by
    // the word ColorBurst. A line with commas falls to the spreadsheet kind when nothing more
    // specific fits.
    struct Case {
        std::string text;
        ImportKind kind;
    } cases[] = {
        {"  vantorel\t5.0\t\nx", ImportKind::Vantorel5},
        {"\xEF\xBB\xBFVantorel\t3.0\r\n", ImportKind::Vantorel3},
        {"Vantorel\t2.0", ImportKind::Vantorel1or2},
        {"LGOROWLENGTH\t6", ImportKind::MeasureTool},
        {"SPECTRUM\n", ImportKind::SOCS},
        {"CGATS.17\nNUMBER_OF_SETS 1\nSAMPLE_ID SPECTRAL_NM380\nColorBurst", ImportKind::XRiteCGATS17},
        {"CGATS.17 SPECTRAL_NM380 ColorBurst\nx", ImportKind::ColorBurstCGATS17},
        {"CGATS.17\nSAMPLE_ID SPECTRAL_NM SPECTRAL_PCT", ImportKind::CGATS17},
        // The X-Rite flavour by its first spectral column, whatever its wavelength.
        {"CGATS.17\nSAMPLE_NAME\tSPECTRAL_NM400\tSPECTRAL_NM410", ImportKind::XRiteCGATS17},
        {"CGATS.17\nsample_name spectral_nm3\nColorBurst", ImportKind::XRiteCGATS17},
        {"CGATS.17\nSAMPLE_ID\tSPECTRAL_NM\tSPECTRAL_DEC\tSPECTRAL_NM_400\nSPECTRAL_NM", ImportKind::CGATS17},
        {"CGATS.17\nNM_400 SPECTRAL_NMx ColorBurst", ImportKind::ColorBurstCGATS17},
        {"Name,L*,a*,b*,380 nm,390 nm,400 nm", ImportKind::ColorMunki},
        {"\" File: x", ImportKind::StellarNet},
        {"a,b\ntitle,x", ImportKind::SekonicC7000},
        {"a,b", ImportKind::SpreadsheetH},
        {"380 0.1 390 0.2", ImportKind::None},
        {"", ImportKind::None},
        {"  \t ", ImportKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecogniseImportFile(c.text), c.kind) << c.text;
}

} // namespace
