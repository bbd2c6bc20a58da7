// The collection's exports on the core side: what each refuses before a file
// is asked for, and the text it builds over the session's rows.
#include "collection/CollectionSession.h"
#include "collection/ColorValues.h"
#include "collection/DisplayItems.h"
#include "collection/ListColumns.h"
#include "formats/ChartFileExports.h"
#include "formats/CollectionExport.h"
#include "formats/CollectionImport.h"
#include "formats/SpecimenFixtures.h"
#include "formats/TextExport.h"
#include "formats/Vantorel3Text.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"
#include "support/SessionConditions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace {

// Builds every export from a small in-memory session and judges the returned result: whether it
// succeeded, its messages, its extension and its text. Googletest makes a new fixture for each
// test, so rows are numbered from 0 in the order a test adds its specimens, unless it moves them.
// The text is then split into lines and fields, read back through the importers, or written to a
// temporary file for an outside program. A failure that would make later indexing meaningless is
// an ASSERT, and independent findings are EXPECTs.
struct CollectionExportTest : testing::Test {
    CollectionExportTest()
    {
        UseD65AndSRGB(session);
    }
    // Shorthand for requests that need nothing beyond the kind, the rows and every text option.
    // Separator, Conditions and the CGATS settings stay at their defaults, so a test that depends
    // on one of them fills in its own request. The date is fixed and not taken from the clock.
    CollectionExport Build(ExportKind kind, std::vector<int64_t> rows)
    {
        CollectionExportRequest r;
        r.Kind = kind;
        r.Rows = std::move(rows);
        r.Text = TextExportOptions::All();
        r.Today = "2026-12-18";
        return BuildCollectionExport(session, r);
    }
    CollectionSession session;
};

} // namespace

TEST_F(CollectionExportTest, RefusalsComeBeforeAnyFileIsAskedFor)
{
    // An empty collection: the text exchange files and InCamera say nothing.
    for (ExportKind kind : {ExportKind::Vantorel5, ExportKind::Vantorel3, ExportKind::InCamera}) {
        // Both checks are needed: a refusal with an empty message is a different result from one
        // that carries a reason, which the cases further down expect.
        const CollectionExport out = Build(kind, {});
        EXPECT_FALSE(out.Ok);
        EXPECT_TRUE(out.Message.empty());
    }
    // From here the list has exactly one row, number 0. The same Vantorel3 request with no rows,
    // silent on the empty collection above, must now answer kNothingSelected.
    session.AddSpecimen(FlatSpecimen("tile", 3, 0.5));
    struct Case {
        ExportKind kind;
        std::vector<int64_t> rows;
        std::string message;
    };
    // In the first case row 0 exists and row 5 does not. One bad row refuses the whole export; row
    // 0 is not written on its own.
    const Case cases[] = {
        {ExportKind::CGATS17, {0, 5}, kUnableToOpenExportFile},  // a row the list does not have
        {ExportKind::Vantorel3, {}, kNothingSelected},
        {ExportKind::InCamera, {0}, kInCameraNoSelectedLight},  // no emissive-light specimen among them
    };
    for (const Case& c : cases) {
        const CollectionExport out = Build(c.kind, c.rows);
        EXPECT_FALSE(out.Ok) << c.message;
        EXPECT_EQ(out.Message, c.message);
    }
}

TEST_F(CollectionExportTest, TheRowsGoOutInListOrderWithTheirFilesEnding)
{
    for (const char* id : {"first", "second"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    // Moves "second" from row 1 to row 0, so the list order is now the reverse of the order of
    // adding. Rows 0 and 1 must therefore write "second" before "first".
    session.MoveRows({1}, 0);
    const CollectionExport cgats = Build(ExportKind::CGATS17, {0, 1});
    ASSERT_TRUE(cgats.Ok) << cgats.Message;
    EXPECT_EQ(cgats.Extension, ".txt");
    EXPECT_LT(cgats.Text.find("second"), cgats.Text.find("first"));

    // Filled in by hand because Build sets no separator, and the comma goes with the .csv ending
    // expected below. After the move row 1 is "first", so the sheet must hold that name and not
    // the other.
    CollectionExportRequest r;
    r.Kind = ExportKind::SpreadsheetH;
    r.Rows = {1};
    r.Separator = ",";
    const CollectionExport sheet = BuildCollectionExport(session, r);
    ASSERT_TRUE(sheet.Ok) << sheet.Message;
    EXPECT_EQ(sheet.Extension, ".csv");
    EXPECT_NE(sheet.Text.find("first"), std::string::npos);
    EXPECT_EQ(sheet.Text.find("second"), std::string::npos);
}

TEST_F(CollectionExportTest, AnXRiteExportOfAnyRangeImportsBackWithItsSpectra)
{
    // Measured 400 to 700 nm: the first spectral column is SPECTRAL_NM400.
    session.AddSpecimen(MakeSpectrum("ramp", 3, 400, 700, 10, [](int64_t nm) { return (nm - 300) / 1000.0; }));
    // The values alternate at each 10 nm step, 0.25 at 400, 0.75 at 410, 0.25 at 420, so a
    // spectrum read back one column off would differ at every sample. The ramp, 0.1 at 400 up to
    // 0.4 at 700, shows up scaling and reversed order.
    session.AddSpecimen(MakeSpectrum("stripes", 3, 400, 700, 10, [](int64_t nm) { return nm % 20 ? 0.75 : 0.25; }));
    const CollectionExport out = Build(ExportKind::XRiteCGATS, {0, 1});
    ASSERT_TRUE(out.Ok) << out.Message;
    // The tabs on both sides make this match a whole column name and not the beginning of a longer
    // one.
    ASSERT_NE(out.Text.find("\tSPECTRAL_NM400\t"), std::string::npos);

    const CollectionImport back = ImportCollectionText(out.Text, session.ReadingConditions());
    EXPECT_EQ(back.Kind, ImportKind::XRiteCGATS17);
    EXPECT_EQ(back.Message, "");
    ASSERT_EQ(back.Specimens.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Specimen& original = *session.Specimens()[i];
        const Specimen& read = *back.Specimens[i];
        EXPECT_EQ(read.DataStart, 400);
        EXPECT_EQ(read.DataEnd, 700);
        EXPECT_EQ(read.DataInc, 10);
        // From 400 to 700 by 10 gives (700 - 400) / 10 + 1 = 31 samples. This has to be an ASSERT,
        // since the loop below indexes the data that far.
        ASSERT_EQ(read.NumData, 31);
        for (std::size_t k = 0; k < 31; ++k)
            EXPECT_DOUBLE_EQ(read.DataOriginal[k], original.DataOriginal[k]) << 400 + 10 * k << " nm";
    }
}

TEST_F(CollectionExportTest, RelativeToAReferenceWithoutLuminanceShowsAndExportsNoRelativeValue)
{
    // The table is indexed by nm - 380, so the lamp's range of 380 to 780 nm reads entries 0 to
    // 400.
    const std::vector<double> a = Illuminant(0);
    const auto light = MakeSpectrum("lamp", 0, 380, 780, 1, [&](int64_t nm) { return a[nm - 380]; });
    session.AddSpecimen(light);

    // Relative ticked before any reference was dropped: the reference is the
    // empty specimen a window starts with.
    CollectionConditions next = session.Conditions();
    // The relative switch is set in three places in this test: the session's conditions here, the
    // view for the list and the panel, and the request for the exports. Setting one does not stand
    // in for another.
    next.RelCalculate = true;
    next.RelSpec = std::make_shared<Specimen>();
    EXPECT_EQ(session.ChangeConditions(next).Failure, "");

    CollectionViewSettings view;
    view.RelCalculate = true;
    // No chromaticity either, so nothing built on one: dominant wavelength,
    // purity, u'v', the temperature.
    const std::vector<std::string> empty = {"X", "Y", "Z", "xc", "yc", "L*", "a*", "b*", "h(ab)", "u*",
                                            "CIECAM02 J", "nm", "pe", "u'", "v'", "R", "G", "B", "CCT"};
    for (const std::string& heading : empty)
        EXPECT_EQ(ListColumnText(FindListColumn(heading), *light, view), "") << heading;

    // True when the text contains neither "Inf" nor "NaN" in exactly this spelling, as a division
    // by a missing luminance could leave behind. An empty text passes, which is what a value that
    // does not exist should give.
    const auto noNumber = [](const std::string& text) {
        return text.find("Inf") == std::string::npos && text.find("NaN") == std::string::npos;
    };
    std::vector<std::string> rowTitles;
    for (const PanelRow& row : ColorValueRows(*light, view, DisplayItems{})) {
        rowTitles.push_back(row.Cells[0]);
        for (const std::string& cell : row.Cells)
            EXPECT_TRUE(noNumber(cell)) << row.Cells[0] << ": " << cell;
    }
    // Comparing whole vectors fixes the number and the order of the rows as well as their titles,
    // so a row that should have been dropped fails here even if its cells are blank.
    EXPECT_EQ(rowTitles, (std::vector<std::string>{"Colorimetry", "", "Spectrum", "lux"}));

    for (ExportKind kind : {ExportKind::Vantorel5, ExportKind::Vantorel3}) {
        CollectionExportRequest r;
        r.Kind = kind;
        r.Rows = {0};
        r.Text = TextExportOptions::All();
        r.Conditions.RelCalculate = true;
        const CollectionExport out = BuildCollectionExport(session, r);
        ASSERT_TRUE(out.Ok) << out.Message;
        EXPECT_TRUE(noNumber(out.Text)) << out.Text.substr(0, 2000);
        // Only the sum of the spectrum and the light's own illuminance have a
        // value; every field from X, Y, Z on to the colour rendering is not computed.
        const std::vector<std::string> lines = CrLfLines(out.Text);
        const auto format = std::find(lines.begin(), lines.end(), "BEGIN_DATA_FORMAT");
        // Whole lines are compared, so this search does not stop at "BEGIN_DATA_FORMAT", which
        // starts with the same letters.
        const auto data = std::find(lines.begin(), lines.end(), "BEGIN_DATA");
        ASSERT_TRUE(format + 1 < lines.end() && data + 1 < lines.end());
        const std::vector<std::string> names = Fields(*(format + 1));
        const std::vector<std::string> values = Fields(*(data + 1));
        int notComputed = 0;
        // The first three fields are passed over unchecked. Names and values are walked in
        // parallel, and the double bound keeps the index inside the shorter of the two.
        for (std::size_t k = 3; k < names.size() && k < values.size(); ++k) {
            const std::string& name = names[k];
            // rfind with position 0 can match at the very start and nowhere else, so it is a
            // prefix test that lets through every spectral column whatever follows the underscore.
            if (name == "SPECTRAL_SUM" || name == "LUX" || name.rfind("SPECTRAL_", 0) == 0)
                continue;
            // The quotes are part of the field as Fields returns it, so a value that does not
            // exist is these two characters and not an empty string.
            EXPECT_EQ(values[k], "\"\"") << name;
            ++notComputed;
        }
        EXPECT_GE(notComputed, 45);  // XYZ_X ... CCT: the record really was read
    }
}

TEST_F(CollectionExportTest, ASpecimenWithoutSamplesGetsNoValueItDoesNotHave)
{
    // A one-sample specimen, then one without samples on the same grid: the
    // version-3 file leaves the second out and says so; the others refuse it,
    // stop before it or write it without values.
    auto one = FlatSpecimen("One", 3, 0.5);
    one->DataStart = one->DataEnd = 560;
    one->NumData = 1;
    // Start and end are the same as for "One", so the range alone does not give the missing data
    // away; NumData is the one difference that an export can go by.
    auto none = FlatSpecimen("None", 3, 0.5);
    none->DataStart = none->DataEnd = 560;
    none->NumData = 0;
    session.AddSpecimen(one);
    session.AddSpecimen(none);
    const std::string leftOut = "Specimen \"None\" has no spectral samples and was left out of the export.";
    struct Case {
        ExportKind kind;
        // Goes into DrawWithOriginalData. With true the file holds the specimen's own samples, so
        // "One" reads back with 1; with false it is written on the 1 nm grid and reads back with
        // 401.
        bool ownSampling;
        std::function<void(const CollectionExport&)> check;
    };
    // Read back with one sample, or the 401 of the 1 nm grid.
    const auto version3 = [&](int64_t samples) {
        // The returned check runs after version3 has ended, so samples must be captured by value.
        // leftOut and the session are held by reference, as both last until the end of the test.
        return [&, samples](const CollectionExport& out) {
        ASSERT_TRUE(out.Ok) << out.Message;
        EXPECT_EQ(out.AfterWrite, leftOut);
        // The count declared in the file must be that of the records written, 1, and not that of
        // the rows asked for, 2. A reader would otherwise wait for a record that never comes.
        EXPECT_NE(out.Text.find("NUMBER_OF_SETS\t1\r\n"), std::string::npos);
        const Vantorel3::ImportResult back = Vantorel3::ImportVantorel3(out.Text, session.Conditions());
        ASSERT_EQ(back.Specimens.size(), 1u) << back.Message;
        EXPECT_EQ(back.Specimens[0]->Id1, "One");
        EXPECT_EQ(back.Specimens[0]->NumData, samples);
        };
    };
    const auto notCovered = [](const CollectionExport& out) {
        EXPECT_FALSE(out.Ok);
        EXPECT_NE(out.Message.find("\"None\" does not cover"), std::string::npos) << out.Message;
    };
    const Case cases[] = {
        {ExportKind::Vantorel3, true, version3(1)},
        {ExportKind::Vantorel3, false, version3(401)},
        {ExportKind::Vantorel5, true,
         [](const CollectionExport& out) {
             ASSERT_TRUE(out.Ok) << out.Message;
             // The record is kept with its name, two empty fields and a closing tab, and no
             // spectral value after it. Including END_DATA in the search also proves it is the
             // last record.
             EXPECT_NE(out.Text.find("\"None\"\t\"\"\t\"\"\t\r\nEND_DATA"), std::string::npos);
         }},
        {ExportKind::CGATS17, true, notCovered},
        {ExportKind::XRiteCGATS, true, notCovered},
        {ExportKind::SpreadsheetH, true,
         [](const CollectionExport& out) {
             ASSERT_TRUE(out.Ok) << out.Message;
             EXPECT_NE(out.AfterWrite.find("None"), std::string::npos);
             EXPECT_EQ(out.Text.find("None"), std::string::npos);
         }},
        {ExportKind::DataOnly, true,
         [](const CollectionExport& out) {
             ASSERT_TRUE(out.Ok) << out.Message;
             EXPECT_EQ(std::count(out.Text.begin(), out.Text.end(), '\t'), 1) << out.Text;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CollectionExportRequest r;
        r.Kind = c.kind;
        r.Rows = {0, 1};
        r.Text.ChkSpectrum = true;
        r.Conditions.DrawWithOriginalData = c.ownSampling;
        r.Separator = ",";
        r.Today = "2026-12-18";
        // An ASSERT that fails inside a check returns from that lambda alone, so the remaining
        // cases still run.
        c.check(BuildCollectionExport(session, r));
    }
}

TEST_F(CollectionExportTest, AVersion3ExportOfSpecimensWithoutSamplesOnlyIsRefused)
{
    for (const char* name : {"A", "B", "C"}) {
        auto s = FlatSpecimen(name, 3, 0.5);
        s->NumData = 0;
        session.AddSpecimen(s);
    }
    const CollectionExport out = Build(ExportKind::Vantorel3, {0, 1, 2});
    EXPECT_FALSE(out.Ok);
    // The first specimen is named and the rest are counted: three left out gives "A" and 3 - 1 = 2
    // others. With nothing left to write this text comes as the refusal in Message, whereas a
    // partly written export succeeds and puts its note in AfterWrite.
    EXPECT_EQ(out.Message, "Specimen \"A\" and 2 others have no spectral samples and were left out of the export.");
}

TEST_F(CollectionExportTest, ASpecimenWithoutChromaticityHasNoValueBuiltOnItInTheTextExchangeFiles)
{
    // A black monitor patch and light, and an all-zero reflectance: Y is 0, so
    // x, y and all that is found from them do not exist, while X, Y, Z are 0.
    // (The CGATS files have no empty value: see below.)
    for (int64_t type : {SpectrumType::Monitor, SpectrumType::Light, SpectrumType::Reflective})
        session.AddSpecimen(FlatSpecimen("black " + std::to_string(type), type, 0.0));
    const std::vector<std::string> chromatic = {
        "XYY_X", "XYY_Y", "UV_U", "UV_V", "DOM_NM", "PE", "CCT", "Rf", "Rg", "CRI", "LUV_U", "LUV_V",
        "JCH_J", "JCH_C", "STATUS_V", "STATUS_A_R"};
    for (ExportKind kind : {ExportKind::Vantorel5, ExportKind::Vantorel3}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CollectionExportRequest r;
        r.Kind = kind;
        r.Rows = {0, 1, 2};
        r.Text = TextExportOptions::All();
        r.Text.ChkSpectrum = false;
        r.Conditions.RelCalculate = true;  // every group in every block
        r.Today = "2026-12-18";
        const CollectionExport out = BuildCollectionExport(session, r);
        ASSERT_TRUE(out.Ok) << out.Message;
        const std::vector<std::string> lines = Lines(out.Text);
        std::vector<std::string> names;
        int records = 0, checked = 0;
        bool data = false;
        // Walks the file as a small state machine. Each BEGIN_DATA_FORMAT replaces the names, so
        // every block's records are compared with that block's own columns. END_DATA is tested
        // before the data branch, or it would itself be counted as a record.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == "BEGIN_DATA_FORMAT" && i + 1 < lines.size()) {
                names = Fields(lines[i + 1]);
            } else if (lines[i] == "BEGIN_DATA") {
                data = true;
            } else if (lines[i] == "END_DATA") {
                data = false;
            } else if (data) {
                const std::vector<std::string> values = Fields(lines[i]);
                ASSERT_EQ(values.size(), names.size()) << lines[i];
                ++records;
                for (std::size_t k = 0; k < names.size(); ++k) {
                    // A luminance of zero is a real result and must stay a number. The chromatic
                    // fields below divide by it, so they must be empty; the two must not be
                    // confused.
                    if (names[k] == "XYZ_Y") {
                        EXPECT_EQ(values[k], "0.00");
                    }
                    if (std::find(chromatic.begin(), chromatic.end(), names[k]) != chromatic.end()) {
                        EXPECT_EQ(values[k], "\"\"") << names[k] << " of " << values[0];
                        ++checked;
                    }
                }
            }
        }
        EXPECT_EQ(records, 3);
        // Not every block need have every chromatic column, so the total is a lower bound. Without
        // it, renamed columns would leave nothing compared and the test would still pass.
        EXPECT_GE(checked, 20);
    }
}

namespace {

// How a CGATS reader that types its fields sees one: the whole text is a
// finite number.
bool IsNumber(const std::string& field)
{
    double v = 0;
    const char* end = field.data() + field.size();
    const auto [stop, ec] = std::from_chars(field.data(), end, v);
    // Each condition catches something different: stop == end refuses trailing text such as
    // "0.5x", and isfinite refuses "inf" and "nan", which from_chars accepts as numbers. A quoted
    // empty field already fails at its first quote.
    return !field.empty() && ec == std::errc() && stop == end && std::isfinite(v);
}

// Black specimens of every kind beside one that is not: a monitor patch and a
// light with Y 0, an all-zero reflectance and transmittance.
void AddBlackSpecimens(CollectionSession& session)
{
    // The order fixes the row numbers: monitor 0, light 1, reflectance 2, transmittance 3, and the
    // grey one 4. CgatsRequest's rows and the specimens expected back rely on it.
    for (int64_t type : {SpectrumType::Monitor, SpectrumType::Light, SpectrumType::Reflective,
                         SpectrumType::Transmissive})
        session.AddSpecimen(FlatSpecimen("black " + std::to_string(type), type, 0.0));
    session.AddSpecimen(FlatSpecimen("grey", SpectrumType::Reflective, 0.5));
}

// Asks for exactly the five rows that AddBlackSpecimens makes, so that function must have filled
// an otherwise empty session first; a row missing from the list would refuse the export.
CollectionExportRequest CgatsRequest(ExportKind kind, bool asDecimal)
{
    CollectionExportRequest r;
    r.Kind = kind;
    r.Rows = {0, 1, 2, 3, 4};
    r.Cgats.asDecimal = asDecimal;
    r.Cgats.withXYZ = r.Cgats.withxyY = r.Cgats.withLab = r.Cgats.withLCHab = r.Cgats.withLabCh = true;
    r.XRite.patchCount = 4;
    r.XRite.columnCount = 2;
    r.Today = "2026-12-18";
    return r;
}

} // namespace

TEST_F(CollectionExportTest, EveryNumericFieldOfTheCgatsExportsOfBlackSpecimensIsANumber)
{
    AddBlackSpecimens(session);
    struct Case {
        ExportKind kind;
        bool asDecimal;
        const char* textColumn;  // the one column of names
        ImportKind readAs;
        std::size_t records;     // the reflectances, and for CGATS.17 the transmittance
    };
    // All five rows are requested each time. The monitor patch and the light are not written,
    // which leaves 3 records for CGATS.17; the X-Rite file also drops the transmittance, which
    // leaves 2.
    const Case cases[] = {
        {ExportKind::CGATS17, true, "SAMPLE_ID", ImportKind::CGATS17, 3},
        {ExportKind::CGATS17, false, "SAMPLE_ID", ImportKind::CGATS17, 3},
        {ExportKind::XRiteCGATS, true, "SAMPLE_NAME", ImportKind::XRiteCGATS17, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.asDecimal);
        const CollectionExport out = BuildCollectionExport(session, CgatsRequest(c.kind, c.asDecimal));
        ASSERT_TRUE(out.Ok) << out.Message;
        const std::vector<std::string> lines = CrLfLines(out.Text);
        const auto format = std::find(lines.begin(), lines.end(), "BEGIN_DATA_FORMAT");
        const auto data = std::find(lines.begin(), lines.end(), "BEGIN_DATA");
        const auto end = std::find(lines.begin(), lines.end(), "END_DATA");
        ASSERT_TRUE(format + 1 < lines.end() && data < end && end < lines.end());
        const std::vector<std::string> names = Fields(*(format + 1));
        // The two marks are not records, hence the 1 taken off: with three records END_DATA stands
        // four lines after BEGIN_DATA.
        ASSERT_EQ(static_cast<std::size_t>(end - data - 1), c.records);
        int xyY = 0;
        for (auto line = data + 1; line != end; ++line) {
            const std::vector<std::string> values = Fields(*line);
            ASSERT_EQ(values.size(), names.size()) << *line;
            for (std::size_t k = 0; k < names.size(); ++k) {
                if (names[k] != c.textColumn) {
                    EXPECT_TRUE(IsNumber(values[k])) << names[k] << " of " << values[0] << ": " << values[k];
                }
            }
            // A black specimen's chromaticity as it holds it.
            if (line->find("black") != std::string::npos)
                for (std::size_t k = 0; k < names.size(); ++k)
                    if (names[k] == "XYY_X" || names[k] == "XYY_Y") {
                        EXPECT_EQ(values[k], "0.00000");
                        ++xyY;
                    }
        }
        // Two black specimens, each with XYY_X and XYY_Y, make 4 in the CGATS.17 file. The X-Rite
        // file must have neither column, so there the count is 0.
        EXPECT_EQ(xyY, c.kind == ExportKind::CGATS17 ? 4 : 0);

        // And the application reads the same file back.
        const CollectionImport back = ImportCollectionText(out.Text, session.ReadingConditions());
        EXPECT_EQ(back.Kind, c.readAs);
        EXPECT_EQ(back.Message, "");
        ASSERT_EQ(back.Specimens.size(), c.records);
        // The flat values in list order: black reflectance, black transmittance, grey. They are
        // the same for both settings of asDecimal, so the importer has to arrive at 0.5 whichever
        // way the file was written.
        const std::vector<double> expected = c.kind == ExportKind::CGATS17 ? std::vector<double>{0, 0, 0.5}
                                                                            : std::vector<double>{0, 0.5};
        for (std::size_t i = 0; i < c.records; ++i) {
            SCOPED_TRACE(i);
            const Specimen& read = *back.Specimens[i];
            ASSERT_GT(read.NumData, 0);
            for (int64_t j = 0; j < read.NumData; ++j)
                EXPECT_NEAR(read.DataOriginal[static_cast<std::size_t>(j)], expected[i], 1e-6);
        }
        if (c.kind == ExportKind::CGATS17) {
            // The number in the name is the spectrum type given to FlatSpecimen, so "black 3" is
            // the reflectance and "black 4" the transmittance.
            EXPECT_EQ(back.Specimens[0]->Id1, "black 3");
            EXPECT_EQ(back.Specimens[1]->Id1, "black 4");
        }
    }
}

TEST_F(CollectionExportTest, ArgyllsCgatsReaderReadsTheCgats17ExportOfBlackSpecimens)
{
    // spec2cie, from the distribution's ArgyllCMS, parses any CGATS file with
    // its fields typed before it asks for its own kinds of file.
    const std::filesystem::path spec2cie = "/usr/bin/spec2cie";
    if (!std::filesystem::exists(spec2cie))
        GTEST_SKIP() << "ArgyllCMS's spec2cie is not installed (/usr/bin/spec2cie): no independent reader to ask";
    AddBlackSpecimens(session);
    const TempFolder temp("argyll_read");
    for (ExportKind kind : {ExportKind::CGATS17, ExportKind::XRiteCGATS}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const CollectionExport out = BuildCollectionExport(session, CgatsRequest(kind, true));
        ASSERT_TRUE(out.Ok) << out.Message;
        const std::filesystem::path file = temp / "export.txt";
        const std::filesystem::path said = temp / "said.txt";
        {
            // The inner block closes the stream, and so flushes it, before the other program opens
            // the file.
            std::ofstream f(file, std::ios::binary);
            f << out.Text;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC matters because both kinds use the same file: without it, words left from the
        // first run could satisfy the checks of the second.
        posix_spawn_file_actions_addopen(&actions, 1, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The actions run in the order they are added. Standard error must be duplicated after
        // standard output has been opened on the file, or it would still go to the test's own
        // output.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string in = file.string(), result = (temp / "out.ti3").string();
        // The array holds bare pointers into spec2cie, in and result, so these must be named
        // objects that outlive the spawn. The null pointer ends the list.
        std::vector<char*> argv = {const_cast<char*>(spec2cie.c_str()), const_cast<char*>(in.c_str()),
                                   const_cast<char*>(result.c_str()), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, spec2cie.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number itself, with 0 for success, and does not report
        // through errno.
        ASSERT_EQ(spawned, 0);
        int status = 0;
        // Waiting comes before reading, so that the output is complete. The exit status is
        // collected but not judged, because a refusal is the expected end here and the message
        // tells which one it was.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::ifstream r(said);
        const std::string message((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
        // Read whole as CGATS; then refused only as not one of its own kinds.
        EXPECT_EQ(message.find("CGATS file read error"), std::string::npos) << message;
        // This is the check that proves the program ran and got past the parsing; an empty output
        // would satisfy the one above.
        EXPECT_NE(message.find("isn't a CTI3 or SPECT format file"), std::string::npos) << message;
    }
}
