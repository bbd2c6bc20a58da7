#include "formats/Vantorel3Text.h"
#include "formats/CutFiles.h"
#include "formats/TextExport.h"
#include "formats/Vantorel3Fixture.h"
#include "collection/CollectionDocument.h"
#include "support/FiniteColorimetry.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using Vantorel3::ExportOptions;
using Vantorel3::ImportResult;

// The last line gets its line end too, so a text made here does not stop inside a record. The test
// of a cut record therefore appends its final line by hand.
std::string CrlfText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// Takes the text alone, so that it can also be handed over as the reader in the test that cuts a
// file at many places. The conditions are built anew on each call and equal those the round-trip
// tests use.
ImportResult ImportV3Text(const std::string& text)
{
    return Vantorel3::ImportVantorel3(text, D65SrgbConditions());
}

// A file of reflective rows: header, keywords, a format of ids and a
// three-value spectrum, then the rows given.
std::vector<std::string> Head(int sets)
{
    // Nine fields are three ids, start, end, step and three values, which fits rows of 400 to 420
    // by 10. The number of sets is only announced: a caller may ask for more than the rows it
    // appends, which is how the short files are made.
    return {"Vantorel\t3.0",
            "NUMBER_OF_SETS\t" + std::to_string(sets),
            "SPECTRUM_TYPE\t\"Reflective\"",
            "NUMBER_OF_FIELDS\t9",
            "BEGIN_DATA_FORMAT",
            "SAMPLE_ID1 SAMPLE_ID2 SAMPLE_ID3 SPECTRAL_START SPECTRAL_END SPECTRAL_INC SPECTRAL_VAL "
            "SPECTRAL_VAL SPECTRAL_VAL",
            "END_DATA_FORMAT",
            "BEGIN_DATA"};
}

// The left operand is taken by value and serves as the result, so chains such as Head(3) + twoRows
// + more leave twoRows untouched. A braced list cannot be an operand of +, hence the spelled-out
// vector type at the calls.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The texts a version-3 file gives back for a text written into it.
std::string AsWritten(const std::string& text)
{
    // A double quote delimits texts in the file and comes back as an apostrophe: Coated "gloss"
    // reads as Coated 'gloss'. The expected text goes through the same CleanText first, so a
    // change of its rules moves both sides together.
    std::string t = CleanText(text);
    for (char& c : t)
        if (c == '"')
            c = '\'';
    return t;
}

// Compares a specimen read back with its source. onGrid says that the export wrote the 1 nm
// spectrum instead of the instrument's own sampling, which decides both the expected range and the
// array to compare with. A failed ASSERT leaves only this helper; a caller's loop goes on with the
// next specimen.
void ExpectSameSpecimen(const Specimen& got, const Specimen& want, bool onGrid, const std::string& what)
{
    SCOPED_TRACE(what + " " + want.Id1);
    EXPECT_EQ(got.Id1, AsWritten(want.Id1));
    EXPECT_EQ(got.Id2, AsWritten(want.Id2));
    EXPECT_EQ(got.Id3, AsWritten(want.Id3));
    EXPECT_EQ(got.Type, want.Type);
    // Pointers to members let one expectation serve fifteen texts. A text newly carried by the
    // format is not compared until it is added to this list.
    for (auto field : {&Specimen::Originator, &Specimen::AcquireDate, &Specimen::Manufacturer,
                       &Specimen::ProductionDate, &Specimen::Material, &Specimen::Model,
                       &Specimen::SerialNumber, &Specimen::Surface, &Specimen::Note,
                       &Specimen::Instrument, &Specimen::Geometry, &Specimen::InstrIlluminant,
                       &Specimen::Aperture, &Specimen::Filter, &Specimen::AcquireNote})
        EXPECT_EQ(got.*field, AsWritten(want.*field));
    EXPECT_EQ(got.NMeasurements, want.NMeasurements);
    // Not carried by version 3.
    EXPECT_EQ(got.InstrSerNum, "");
    EXPECT_EQ(got.Backing, "");
    EXPECT_EQ(got.Reference, "");
    // On the grid the source's own range no longer matters: a surface measured from 380 to 730 nm
    // also comes back as 380 to 780 nm, (780 - 380) / 1 + 1 = 401 values.
    if (onGrid) {
        EXPECT_EQ(got.DataStart, 380);
        EXPECT_EQ(got.DataEnd, 780);
        EXPECT_EQ(got.DataInc, 1);
        ASSERT_EQ(got.NumData, 401);
        // Six decimals are written, so rounding moves a value by at most half a unit of the sixth,
        // 0.0000005.
        for (int k = 0; k < 401; ++k)
            ASSERT_NEAR(got.DataOriginal[k], want.Data1nm.Read()[k], 5e-7) << k;
    } else {
        EXPECT_EQ(got.DataStart, want.DataStart);
        EXPECT_EQ(got.DataEnd, want.DataEnd);
        EXPECT_EQ(got.DataInc, want.DataInc);
        // The count must stop the helper when it differs, because the loop below indexes both
        // arrays by it.
        ASSERT_EQ(got.NumData, want.NumData);
        for (int64_t k = 0; k < want.NumData; ++k)
            ASSERT_NEAR(got.DataOriginal[k], want.DataOriginal[k], 5e-7) << k;
    }
    // Computed again from the spectrum read (six decimals), under the same
    // conditions; absolute light values are large.
    for (SpecimenQuantity v : std::initializer_list<SpecimenQuantity>{&Specimen::Xt, &Specimen::Yt, &Specimen::Zt, &SpecimenValues::Lstar, &SpecimenValues::astar, &SpecimenValues::bstar,
                   &SpecimenValues::JCAM02, &SpecimenValues::aCAM02, &SpecimenValues::bCAM02, &SpecimenValues::Vdens, &SpecimenValues::TdensR})
        EXPECT_NEAR(v.Of(got), v.Of(want), 1e-3 + 1e-6 * std::abs(v.Of(want)));
    if (want.Type <= 1) {
        EXPECT_NEAR(got.Derived().CCT, want.Derived().CCT, 0.5);
    }
}

// Tries each output option twice: alone, where the import must refuse the file, and together with
// the spectrum, where it must give back the specimens. The 22 options, "all" and "spectrum" make
// 24 choices, and each is exported with both samplings, 48 round trips in all.
TEST(Vantorel3RoundTrip, EveryTypeReadsBackAsWrittenUnderEveryOption)
{
    const CollectionConditions cc = D65SrgbConditions();
    const auto spec = EveryType(cc);
    const std::vector<int64_t> rows = {0, 1, 2, 3, 4};
    Vantorel3::ExportConditions ec = ExportConditionsOf(cc);

    std::vector<std::pair<std::string, ExportOptions>> choices = {{"all", ExportOptions::All()}};
    const ExportOptions all = ExportOptions::All();
    for (bool ExportOptions::*b :
         {&ExportOptions::ChkXYZ, &ExportOptions::ChkxyY, &ExportOptions::ChkSpectralSum, &ExportOptions::ChkLab,
          &ExportOptions::ChkLCHab, &ExportOptions::ChkLabCh, &ExportOptions::ChkLuv, &ExportOptions::ChkLChuv,
          &ExportOptions::ChkLuvChs, &ExportOptions::ChkJCh, &ExportOptions::ChkJab, &ExportOptions::ChkJChab,
          &ExportOptions::Chkuv, &ExportOptions::Chknmpe, &ExportOptions::ChkRGB, &ExportOptions::ChkICCT,
          &ExportOptions::ChkStatusV, &ExportOptions::ChkStatusA, &ExportOptions::ChkStatusE,
          &ExportOptions::ChkStatusI, &ExportOptions::ChkStatusM, &ExportOptions::ChkStatusT}) {
        ExportOptions alone;
        // Only the one option is copied over from the full set; the others keep their default, so
        // a column that upsets the reader shows up without its neighbours.
        alone.*b = all.*b;
        // Without its spectrum a file holds nothing to import.
        const std::string bare = Vantorel3::ExportText(spec, rows, ec, alone);
        const ImportResult refused = Vantorel3::ImportVantorel3(bare, cc);
        EXPECT_TRUE(refused.Specimens.empty());
        // rfind with position 0 finds a match only at the very start, so this asks whether the
        // message begins with the constant and leaves the rest of it free.
        EXPECT_EQ(refused.Message.rfind(Vantorel3::kNoSpectralData, 0), 0u) << refused.Message;
        alone.ChkSpectrum = true;
        choices.emplace_back("option", alone);
    }
    ExportOptions spectrumOnly;
    spectrumOnly.ChkSpectrum = true;
    choices.emplace_back("spectrum", spectrumOnly);

    for (bool original : {true, false}) {
        // This flag picks the sampling that the export writes. Its negation is passed to
        // ExpectSameSpecimen as onGrid, so the two have to stay opposite.
        ec.DrawWithOriginalData = original;
        for (const auto& [what, options] : choices) {
            const ImportResult r = Vantorel3::ImportVantorel3(Vantorel3::ExportText(spec, rows, ec, options), cc);
            EXPECT_EQ(r.Message, "");
            EXPECT_EQ(r.Description, AsWritten(ec.Description));
            ASSERT_EQ(r.Specimens.size(), spec.size()) << what;
            for (std::size_t i = 0; i < spec.size(); ++i)
                ExpectSameSpecimen(*r.Specimens[i], *spec[i], !original, what);
        }
    }
}

// Seven rows are begun under a NUMBER_OF_SETS of 5. The first "Tile 2" lacks its third value when
// END_DATA comes, so it is dropped and does not count; the five kept are Tile 1, the complete Tile
// 2, and Tiles 3, 4 and 5, taken from three blocks that share one format.
TEST(Vantorel3Import, RowsOverSeveralLinesBlocksAndKeywords)
{
    // Rows broken after any field read as on one line; a point and a comma
    // are both decimal separators; keywords ignore letter case.
    const ImportResult r = ImportV3Text(CrlfText(
        {"Vantorel\t3.0", "number_of_sets 5", "material \"Paper\"", "NSAMPLES 5", "NMEASUREMENTS 7.9",
         "SPECTRUM_TYPE \"reflective\"", "NUMBER_OF_FIELDS 9", "BEGIN_DATA_FORMAT",
         "SAMPLE_ID1 SAMPLE_ID2 SAMPLE_ID3 SPECTRAL_START", "SPECTRAL_END SPECTRAL_INC SPECTRAL_VAL SPECTRAL_VAL "
         "SPECTRAL_VAL",
         "END_DATA_FORMAT", "BEGIN_DATA", "\"Tile 1\" \"A\" \"\" 400 420", "10 0,25 0.5 0,75",
         "\"Tile 2\"", "\"B\" \"\" 400 420 10 0.1 0.2", "END_DATA",  // dropped: END_DATA inside the row
         "SPECTRUM_TYPE \"Transmissive\"", "BEGIN_DATA", "\"Tile 2\" \"B\" \"x\" 400 420 10 0.1 0.2 0.3",
         "\"Tile 3\" \"C\" \"\" 380.9 400 10 1 2 3", "END_DATA", "NOTE \"second\"", "BEGIN_DATA",
         "\"Tile 4\" \"D\" \"\" 400 420 10 1 1 1", "\"Tile 5\" \"E\" \"\" 400 420 10 1 1 1",
         "\"Tile 6\" \"F\" \"\" 400 420 10 1 1 1", "END_DATA"}));
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(r.Specimens.size(), 5u);  // the sixth row is beyond NUMBER_OF_SETS
    const Specimen& a = *r.Specimens[0];
    EXPECT_EQ(a.Id1, "Tile 1");
    EXPECT_EQ(a.Id2, "A");
    EXPECT_EQ(a.Type, 3);
    // 7.9 is cut toward zero, not rounded to 8.
    EXPECT_EQ(a.NMeasurements, 7);
    EXPECT_EQ(a.Material, "Paper");
    EXPECT_EQ(a.NumData, 3);
    EXPECT_DOUBLE_EQ(a.DataOriginal[0], 0.25);
    EXPECT_DOUBLE_EQ(a.DataOriginal[2], 0.75);
    EXPECT_TRUE(a.Data1nmAvailable);
    // An Id3 of "x" proves that this is the row of the second block: the dropped row of the same
    // name has an empty one.
    const Specimen& b = *r.Specimens[1];
    EXPECT_EQ(b.Id3, "x");
    EXPECT_EQ(b.Type, 4);
    EXPECT_EQ(b.Material, "Paper");  // kept from the first block
    // The start 380.9 is cut to 380 before the values are counted.
    EXPECT_EQ(r.Specimens[2]->DataStart, 380);
    EXPECT_EQ(r.Specimens[2]->NumData, 3);  // (400 - 380) / 10 + 1
    EXPECT_EQ(r.Specimens[3]->Note, "second");
    EXPECT_EQ(r.Specimens[4]->Id1, "Tile 5");
    // Every row holds the one block of the texts that repeat: none changed.
    for (const auto& s : r.Specimens)
        EXPECT_EQ(s->RepeatedIdentity(), a.RepeatedIdentity());
}

// Each case gives the lines of a file, the beginning of the message expected and the number of
// specimens that must survive. Rows completed before the failure are kept, and a row that is
// refused or cut short is not.
TEST(Vantorel3Import, FailuresSayWhatAndWhereAndKeepWhatWasRead)
{
    const std::vector<std::string> twoRows = {"\"a\" \"\" \"\" 400 420 10 1 2 3", "\"b\" \"\" \"\" 400 420 10 1 2 3"};
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::string message;
        // The ranges sit just past the limits: 0 to 3001 by 1 makes 3002 values, one too many, and
        // 730 to 380 by 10 makes (380 - 730) / 10 + 1 = -34. For values, 1.8e308 is past the
        // largest double, while 3.5e38 fits a double but exceeds the largest single, about
        // 3.4028e38.
        std::size_t kept;
    } cases[] = {
        {"header alone", {"Vantorel\t3.0"}, Vantorel3::kNoSpectralData, 0},
        {"SPECTRAL_START on the last line only", {"Vantorel\t3.0", "NOTE \"SPECTRAL_START\""},
         Vantorel3::kNoSpectralData, 0},
        {"no NUMBER_OF_SETS", Head(0) + twoRows + std::vector<std::string>{"END_DATA"}, Vantorel3::kNoSpecimens, 0},
        {"format shorter than NUMBER_OF_FIELDS",
         {"Vantorel\t3.0", "NUMBER_OF_SETS 1", "NUMBER_OF_FIELDS 4", "BEGIN_DATA_FORMAT",
          "SAMPLE_ID1 SPECTRAL_START SPECTRAL_END", "SPECTRAL_INC SPECTRAL_VAL", "END_DATA_FORMAT"},
         Vantorel3::kFieldCountMismatch, 0},
        {"second format wrong",
         Head(3) + twoRows + std::vector<std::string>{"END_DATA", "BEGIN_DATA_FORMAT", "SAMPLE_ID1", "END_DATA_FORMAT"},
         Vantorel3::kFieldCountMismatch, 2},
        {"file ends inside a block", Head(3) + twoRows,
         "** Error ** The file ends inside the data block that begins on line 8.", 2},
        {"file ends inside a row", Head(3) + twoRows + std::vector<std::string>{"\"c\" \"\""},
         "** Error ** The file ends inside the data block that begins on line 8.", 2},
        {"fewer sets than announced", Head(7) + twoRows + std::vector<std::string>{"END_DATA"},
         "** Error ** The file ends after 2 of the 7 records that its NUMBER_OF_SETS announced.", 2},
        {"two blocks short of the total", Head(4) + twoRows + std::vector<std::string>{"END_DATA", "BEGIN_DATA", twoRows[0], "END_DATA"},
         "** Error ** The file ends after 3 of the 4 records that its NUMBER_OF_SETS announced.", 3},
        {"no type word", {"Vantorel\t3.0", "NUMBER_OF_SETS 1", "SPECTRAL_START", "BEGIN_DATA", "\"a\"", "END_DATA"},
         "** Error ** The data block that begins on line 4 has no SPECTRUM_TYPE.", 0},
        {"more sets than lines", {"Vantorel\t3.0", "NUMBER_OF_SETS 1000000000000", "SPECTRAL_START", "x"},
         "** Error ** The NUMBER_OF_SETS 1000000000000 is more specimens than the file can hold on line 2.", 0},
        {"negative sets", {"Vantorel\t3.0", "NUMBER_OF_SETS -2", "SPECTRAL_START", "x"},
         "** Error ** The NUMBER_OF_SETS -2 is more specimens than the file can hold on line 2.", 0},
        {"step 0", Head(3) + std::vector<std::string>{twoRows[0], "\"c\" \"\" \"\" 400 420 0 1 2 3"},
         "** Error ** The data row ending on line 10 has SPECTRAL_START 400, SPECTRAL_END 420 and SPECTRAL_INC 0: "
         "a spectrum needs a step of at least 1 nm and 1 to 3001 values.",
         1},
        {"end below start", Head(1) + std::vector<std::string>{"\"c\" \"\" \"\" 730 380 10 1 2 3"},
         "** Error ** The data row ending on line 9 has SPECTRAL_START 730, SPECTRAL_END 380 and SPECTRAL_INC 10: "
         "a spectrum needs a step of at least 1 nm and 1 to 3001 values.",
         0},
        {"3002 values", Head(1) + std::vector<std::string>{"\"c\" \"\" \"\" 0 3001 1 1 2 3"},
         "** Error ** The data row ending on line 9 has SPECTRAL_START 0, SPECTRAL_END 3001 and SPECTRAL_INC 1: "
         "a spectrum needs a step of at least 1 nm and 1 to 3001 values.",
         0},
        {"1e400", Head(3) + std::vector<std::string>{twoRows[0], "\"c\" \"\" \"\" 400 420 10 1 1e400 3"},
         "** Error ** The data row ending on line 10 holds a spectral value that is too large.", 1},
        {"-1e400", Head(1) + std::vector<std::string>{"\"c\" \"\" \"\" 400 420 10 -1e400 2 3"},
         "** Error ** The data row ending on line 9 holds a spectral value that is too large.", 0},
        {"1.8e308", Head(3) + twoRows + std::vector<std::string>{"\"c\" \"\" \"\" 400 420 10 1 2 1,8e308"},
         "** Error ** The data row ending on line 11 holds a spectral value that is too large.", 2},
        // Finite doubles that no saved single can hold.
        {"1e308", Head(3) + std::vector<std::string>{twoRows[0], "\"c\" \"\" \"\" 400 420 10 1 1e308 3"},
         "** Error ** The data row ending on line 10 holds a spectral value that is too large.", 1},
        {"1.7e308", Head(3) + twoRows + std::vector<std::string>{"\"c\" \"\" \"\" 400 420 10 1 2 1.7e308"},
         "** Error ** The data row ending on line 11 holds a spectral value that is too large.", 2},
        {"3.5e38", Head(3) + twoRows + std::vector<std::string>{"\"c\" \"\" \"\" 400 420 10 3,5e38 2 3"},
         "** Error ** The data row ending on line 11 holds a spectral value that is too large.", 2},
        {"-3.5e38", Head(2) + std::vector<std::string>{twoRows[0], "\"c\" \"\" \"\" 400 420 10 1 -3.5e38 3"},
         "** Error ** The data row ending on line 10 holds a spectral value that is too large.", 1},
        {"a long digit string", Head(2) + std::vector<std::string>{twoRows[0], "\"c\" \"\" \"\" 400 420 10 1 2 " + std::string(100000, '9')},
         "** Error ** The data row ending on line 10 holds a spectral value that is too large.", 1},
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportV3Text(CrlfText(c.lines));
        EXPECT_EQ(r.Specimens.size(), c.kept) << c.what;
        // Only the beginning is compared, because the count of imported specimens follows it and
        // is looked for separately below.
        EXPECT_EQ(r.Message.rfind(c.message, 0), 0u) << c.what << ": " << r.Message;
        // The message for a file that announces no sets is exempt from the check of the count.
        if (c.message != Vantorel3::kNoSpecimens) {
            EXPECT_NE(r.Message.find("Specimens imported: " + std::to_string(c.kept) + "."), std::string::npos)
                << c.what << ": " << r.Message;
        }
    }
}

// A wavelength field beyond the 64-bit range has no truncation toward zero:
// the row is refused as an index out of range on its line. One within the
// range is stored as read, and the checks of the step and the count follow.
TEST(Vantorel3Import, AWavelengthBeyondTheSixtyFourBitRangeIsRefusedOnItsLine)
{
    const std::string good = "\"a\" \"\" \"\" 400 420 10 1 2 3";
    for (const char* beyond : {"1e308", "1.7e308", "3.5e38", "3,4e38", "-1e308", "9.3e18", "9223372036854775808",
                               "1e400"})
        for (int field : {0, 1, 2}) {
            // Filled again for each round, so that just one of start, end and step is out of range
            // and the refusal can be put down to that field.
            std::string fields[3] = {"400", "420", "10"};
            fields[field] = beyond;
            SCOPED_TRACE(std::string(beyond) + " in field " + std::to_string(field));
            const ImportResult r = ImportV3Text(CrlfText(Head(3) + std::vector<std::string>{
                good, "\"c\" \"\" \"\" " + fields[0] + " " + fields[1] + " " + fields[2] + " 1 2 3", good,
                "END_DATA"}));
            EXPECT_EQ(r.Message, "OutOfBoundsException in the file on line: 10\nSpecimens imported: 1.");
            EXPECT_EQ(r.Specimens.size(), 1u);
        }
    // Within the range: truncated toward zero and stored; the count check
    // refuses what describes no spectrum of 3001 values.
    const ImportResult within = ImportV3Text(CrlfText(Head(2) + std::vector<std::string>{
        "\"a\" \"\" \"\" 9.2e18 9.2e18 1e18 1 2 3", "\"b\" \"\" \"\" -9223372036854775808 0 1 1 2 3",
        "END_DATA"}));
    // The first row starts and ends at 9.2e18, so its count is 0 / 1e18 + 1 = 1, which is allowed
    // however far the wavelength lies from any real one.
    ASSERT_EQ(within.Specimens.size(), 1u) << within.Message;
    // Exact comparison is justified here: 9.2e18 and 1e18 are both held by a double without
    // rounding.
    EXPECT_EQ(within.Specimens[0]->DataStart, 9200000000000000000);
    EXPECT_EQ(within.Specimens[0]->DataInc, 1000000000000000000);
    EXPECT_EQ(within.Specimens[0]->NumData, 1);
    // The lowest 64-bit integer is itself within range and so appears in the message unchanged.
    // From it to 0 is 2 to the power 63, so a plain signed subtraction of start from end would
    // overflow; the row has to be refused as having too many values all the same.
    EXPECT_EQ(within.Message.rfind("** Error ** The data row ending on line 10 has SPECTRAL_START "
                                   "-9223372036854775808, SPECTRAL_END 0 and SPECTRAL_INC 1:", 0),
              0u)
        << within.Message;
}

// Values up to the largest single (and those that round to it) are kept:
// their colorimetry is finite, and so are they once saved and reopened.
TEST(Vantorel3Import, TheLargestValuesADocumentKeepsAreImportedFinite)
{
    // The second row writes the same limit with a point and with a comma and "E+38". The third has
    // a negative value near the limit and is held to less below: only its Xt must be finite.
    const ImportResult r = ImportV3Text(CrlfText(Head(3) + std::vector<std::string>{
                                                      "\"a\" \"\" \"\" 400 420 10 3.4e38 3.4e38 3.4e38",
                                                      "\"b\" \"\" \"\" 400 420 10 1 3.4028235e38 3,4028235E+38",
                                                      "\"c\" \"\" \"\" 400 420 10 -3.4e38 1 2", "END_DATA"}));
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(r.Specimens.size(), 3u);
    // (A negative reflectance has no density, however small.)
    for (const auto& s : {r.Specimens[0], r.Specimens[1]})
        EXPECT_EQ(NonFiniteColorimetry(*s), std::vector<std::string>{}) << s->Id1;
    EXPECT_TRUE(std::isfinite(r.Specimens[2]->Xt));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteCollectionDocument(kCollectionVersionCurrent, r.Specimens, {}, bytes, error)) << error;
    CollectionDocument reopened;
    ASSERT_TRUE(ReadCollectionDocument(bytes, reopened, error)) << error;
    ASSERT_EQ(reopened.Specimens.size(), 3u);
    // 3.4028235e38 lies slightly above the largest single but rounds to it and not to infinity, so
    // the reopened value equals that single exactly.
    EXPECT_EQ(reopened.Specimens[1]->DataOriginal[1], static_cast<double>(std::numeric_limits<float>::max()));
    for (const auto& s : reopened.Specimens) {
        for (int k = 0; k < s->NumData; ++k)
            EXPECT_TRUE(std::isfinite(s->DataOriginal[static_cast<std::size_t>(k)])) << s->Id1 << " " << k;
        EXPECT_TRUE(std::isfinite(s->Xt)) << s->Id1;
    }
}

TEST(Vantorel3Import, ARecordCutByTheEndOfTheFileIsNoSpecimen)
{
    // The last value 0.180704 cut to 0.1: no line end and no END_DATA after it.
    std::string text = CrlfText(Head(2) + std::vector<std::string>{"\"a\" \"\" \"\" 400 420 10 1 2 3"});
    const ImportResult cut = ImportV3Text(text + "\"b\" \"\" \"\" 400 420 10 1 2 0.1");
    ASSERT_EQ(cut.Specimens.size(), 1u);
    EXPECT_EQ(cut.Message, "** Error ** The file ends inside the record on line 10: no line end and no END_DATA "
                           "follow it, so it is not imported.\nSpecimens imported: 1.");
    // With its line end the record is whole.
    const ImportResult whole = ImportV3Text(text + "\"b\" \"\" \"\" 400 420 10 1 2 0.1\r\n");
    // No END_DATA is needed once the two announced sets are read. With three announced, the same
    // ending is reported as a file that stops inside its block.
    EXPECT_EQ(whole.Specimens.size(), 2u);
    EXPECT_EQ(whole.Message, "");
}

TEST(Vantorel3Import, AnUnknownTypeWordGivesTheRowsTypeZero)
{
    std::vector<std::string> lines = Head(1) + std::vector<std::string>{"\"a\" \"\" \"\" 400 420 10 1 2 3", "END_DATA"};
    // Index 2 is the SPECTRUM_TYPE line of Head. A word that is not known still imports the row,
    // as type 0, whereas a block without any type word is refused.
    lines[2] = "SPECTRUM_TYPE\t\"Reflektive\"";
    const ImportResult r = ImportV3Text(CrlfText(lines));
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(r.Specimens.size(), 1u);
    EXPECT_EQ(r.Specimens[0]->Type, 0);
}

// The file cut at every line end and in the middle of every line: each cut
// either imports every record or says how many it kept, and what it keeps is
// as written.
TEST(Vantorel3Import, EveryCutOfAnExportKeepsWholeRecordsOrSaysHowManyWereKept)
{
    const CollectionConditions cc = D65SrgbConditions();
    const auto spec = EveryType(cc);
    const std::string text = Vantorel3::ExportText(spec, {0, 1, 2, 3, 4}, ExportConditionsOf(cc), ExportOptions::All());
    // The helper gets the whole text, the specimens it came from, the reader to run on each cut,
    // and a function that words the count of kept specimens as this importer does.
    ExpectEveryCutKeepsWholeRecords(text, spec, ImportV3Text, [](std::size_t kept) {
        return "Specimens imported: " + std::to_string(kept) + ".";
    });
}

TEST(Vantorel3Import, AllThreeThousandAndOneValuesAreRead)
{
    // 0 to 3000 by 1 is the largest spectrum accepted, 3001 values. Head's format names only three
    // values, so this also shows that a row's length follows from its start, end and step and not
    // from the format.
    std::string row = "\"c\" \"\" \"\" 0 3000 1";
    for (int k = 0; k < 3001; ++k)
        row += " " + std::to_string(k);
    const ImportResult r = ImportV3Text(CrlfText(Head(1) + std::vector<std::string>{row, "END_DATA"}));
    ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
    EXPECT_EQ(r.Specimens[0]->NumData, 3001);
    // Each value equals its index, so a value lost or read twice on the way would show in the last
    // one.
    EXPECT_EQ(r.Specimens[0]->DataOriginal[3000], 3000.0);
}

} // namespace

namespace {

// A block whose first specimen has an empty text must not leave the reader
// with the text of an earlier block.
TEST(Vantorel3RoundTrip, EmptyTextsAfterStatedOnesReadBackEmpty)
{
    const CollectionConditions cc = D65SrgbConditions();
    std::vector<std::shared_ptr<Specimen>> spec = {Sample(3, "A", cc), Sample(3, "B", cc), Sample(3, "C", cc)};
    // Only the middle specimen is emptied, so the reader meets a stated text, then an empty one. A
    // shared_ptr has no ->* operator, hence the get().
    for (auto field : {&Specimen::Manufacturer, &Specimen::ProductionDate, &Specimen::Material, &Specimen::Model,
                       &Specimen::SerialNumber, &Specimen::Surface, &Specimen::Note, &Specimen::AcquireNote})
        spec[1].get()->*field = "";
    spec[2]->Note = "";  // also empty, but opens no new statement
    spec[2]->Material = "Film";
    ExportOptions o;
    o.ChkSpectrum = true;
    const std::string text = Vantorel3::ExportText(spec, {0, 1, 2}, ExportConditionsOf(cc), o);
    // A keyword's text stays in force for later blocks until it is stated again, so the writer has
    // to put down the empty NOTE explicitly; leaving it out would hand the second specimen the
    // first one's note.
    EXPECT_NE(text.find("NOTE\t\"\"\r\n"), std::string::npos);
    const ImportResult r = Vantorel3::ImportVantorel3(text, cc);
    ASSERT_EQ(r.Specimens.size(), 3u) << r.Message;
    for (std::size_t i = 0; i < 3; ++i)
        ExpectSameSpecimen(*r.Specimens[i], *spec[i], false, "sparse");
}

// An input the fuzzer found: the second block's empty NOTE came back as the
// first block's.
TEST(Vantorel3RoundTrip, FuzzInputReadsBackAsWritten)
{
    const std::string input = Slurp(TestDataDir() / "fuzz" / "vantorel3_empty_note_after_stated_note.txt");
    ASSERT_FALSE(input.empty());
    const CollectionConditions cc = D65SrgbConditions();
    // No source specimens exist for this input, so its first import becomes the reference: it is
    // exported, read again and compared with itself.
    const ImportResult first = Vantorel3::ImportVantorel3(input, cc);
    ASSERT_EQ(first.Specimens.size(), 2u) << first.Message;
    std::vector<int64_t> rows = {0, 1};
    Vantorel3::ExportConditions ec;
    ec.Now = "2026-01-01 00:00:00";
    const ImportResult again =
        Vantorel3::ImportVantorel3(Vantorel3::ExportText(first.Specimens, rows, ec, ExportOptions::All()), cc);
    ASSERT_EQ(again.Specimens.size(), 2u) << again.Message;
    for (std::size_t i = 0; i < 2; ++i) {
        // The first import may hold characters that the export rewrites, so the reference passes
        // through AsWritten here as well.
        EXPECT_EQ(again.Specimens[i]->Note, AsWritten(first.Specimens[i]->Note)) << i;
        EXPECT_EQ(again.Specimens[i]->NumData, first.Specimens[i]->NumData) << i;
    }
}

} // namespace

namespace {

TEST(Vantorel3Import, ComputesWithoutAReferenceWhateverTheWindowsMode)
{
    CollectionConditions relative = D65SrgbConditions();
    const auto spec = EveryType(relative);
    const std::string text = Vantorel3::ExportText(spec, {0, 1}, ExportConditionsOf(relative), ExportOptions::All());
    // Set only after the specimens and the text were made, so the import alone sees the relative
    // mode. It must still give the absolute Yt that the specimen had before the export.
    relative.RelCalculate = true;  // with no reference specimen
    const ImportResult r = Vantorel3::ImportVantorel3(text, relative);
    ASSERT_EQ(r.Specimens.size(), 2u) << r.Message;
    EXPECT_NEAR(r.Specimens[0]->Yt, spec[0]->Yt, 1e-3 + 1e-6 * spec[0]->Yt);
}

} // namespace

// A specimen without samples is left out of the export: its row would carry
// values it does not have. A block that names no value, as another program
// may write one, has its row refused with a message rather than read back as
// a spectrum of one zero, and the specimens before it are kept.
TEST(Vantorel3RoundTrip, ASpecimenWithoutSamplesIsNotReadBackAsAZero)
{
    const CollectionConditions cc = D65SrgbConditions();
    std::vector<std::shared_ptr<Specimen>> spec = {Sample(3, "A", cc), Sample(3, "B", cc)};
    spec[1]->NumData = 0;
    // With start and end equal, the usual formula gives (380 - 380) / 10 + 1 = 1 value, not 0. The
    // three wavelength fields thus cannot tell an empty spectrum from a single sample, which is
    // how a zero could slip in.
    spec[1]->DataEnd = spec[1]->DataStart;
    ExportOptions o;
    o.ChkSpectrum = true;
    const Vantorel3::ExportConditions ec = ExportConditionsOf(cc);
    const std::string text = Vantorel3::ExportText(spec, {0, 1}, ec, o);
    // Two rows are asked for, but the announced number counts only the specimen that is written.
    // Announcing 2 would make the reader report a file that ends too early.
    EXPECT_NE(text.find("NUMBER_OF_SETS\t1\r\n"), std::string::npos);
    const ImportResult r = Vantorel3::ImportVantorel3(text, cc);
    ASSERT_EQ(r.Specimens.size(), 1u) << r.Message;
    EXPECT_EQ(r.Specimens[0]->Id1, AsWritten(spec[0]->Id1));
    EXPECT_EQ(r.Message, "");

    // ExportText would skip the empty specimen, so the file is put together from the writer's own
    // parts: a header announcing 2 sets, then for each specimen its metadata block, its row and
    // END_DATA.
    std::string handMade;
    AppendExportHeader(handMade, "3.0", "", 2);
    for (const auto& s : spec) {
        Vantorel3::WriteMetadataBlock(handMade, *s, ec, o);
        Vantorel3::WriteDataRow(handMade, *s, ec, o, Vantorel3::SpectralCount(*s, ec.DrawWithOriginalData));
        handMade += "END_DATA\r\n";
    }
    const ImportResult refused = Vantorel3::ImportVantorel3(handMade, cc);
    // The specimen of the first block stays, although the second block's row is refused.
    ASSERT_EQ(refused.Specimens.size(), 1u) << refused.Message;
    EXPECT_EQ(refused.Specimens[0]->Id1, AsWritten(spec[0]->Id1));
    EXPECT_NE(refused.Message.find("no SPECTRAL_VAL field"), std::string::npos) << refused.Message;
}
