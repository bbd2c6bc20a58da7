// The MeasureTool chart file and the InCamera illuminant file; a one-sample
// spectrum in the chart files.
#include "formats/ChartFileExports.h"

#include "common/NumberFormat.h"
#include "formats/Cgats17Export.h"
#include "formats/SpecimenFixtures.h"
#include "formats/TextImports.h"
#include "formats/XRiteCgatsExport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a failed
// build the text is still returned, so callers that index its lines depend on the build having
// succeeded.
std::string MeasureTool(const std::vector<std::shared_ptr<Specimen>>& set, bool relative = false,
                        const Specimen* reference = nullptr)
{
    std::string text, message;
    EXPECT_TRUE(BuildMeasureToolText(Pointers(set), relative, reference, "3/5/2025", text, message)) << message;
    return text;
}

// Of the four specimens only the two of type 3 are written. The columns follow the first one
// written, 400 to 700 nm, and not the filter ahead of it, which starts at 380. That makes 31
// wavelengths and two names, 33 fields.
TEST(MeasureToolExport, HeaderColumnsAndRowsOfTheReflectiveSpecimens)
{
    // The expected lines have decimal points, so the separator is set before anything is built.
    SetDecimalSeparator('.');
    const std::vector<std::shared_ptr<Specimen>> set = {
        MakeSpectrum("filter", 4, 380, 730, 10, Ramp),
        MakeSpectrum("A\t\"1\"", 3, 400, 700, 10, Ramp),
        MakeSpectrum("lamp", 0, 380, 780, 5, Ramp),
        MakeSpectrum("B", 3, 380, 730, 10, [](int64_t) { return 0.5; }),
    };
    // Set on the first specimen that is written; the INSTRUMENTATION line takes it from there.
    set[1]->Instrument = "i1";
    const auto lines = CrLfLines(MeasureTool(set));
    std::string names = "SampleID\tSAMPLE_NAME";
    for (int nm = 400; nm <= 700; nm += 10)
        names += "\tnm" + std::to_string(nm);
    const std::vector<std::string> head = {"LGOROWLENGTH\t1",
                                           "Measurement_mode\t\"patch\"",
                                           "CREATED\t\"3/5/2025\"",
                                           "INSTRUMENTATION\t\"i1\"",
                                           "MEASUREMENT_SOURCE\t\"WhiteBase=Absolute Filter=No\"",
                                           "ILLUMINATION_NAME\t\"D50\"",
                                           "OBSERVER_ANGLE\t\"2\"",
                                           "KEYWORD\t\"SampleID\"",
                                           "KEYWORD\t\"SAMPLE_NAME\"",
                                           "NUMBER_OF_FIELDS\t33",
                                           "BEGIN_DATA_FORMAT",
                                           names,
                                           "END_DATA_FORMAT",
                                           "NUMBER_OF_SETS\t2",
                                           "BEGIN_DATA"};
    // The 15 head lines are followed by two rows, END_DATA and an empty last entry. The ASSERT
    // also guards the indexes 15 to 18 used below.
    ASSERT_EQ(lines.size(), head.size() + 4);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);
    // The name cannot break the line; 0.05 + 0.85 * 20 / 400 = 0.0925 at 400 nm.
    EXPECT_EQ(lines[15].substr(0, 27), "1\t\"A '1'\"\t0.092500\t0.113750");
    // The leading number counts the rows written: this specimen is fourth in the set but gets 2.
    // It starts at 380 nm itself, yet its row begins at 400 like the one before.
    EXPECT_EQ(lines[16].substr(0, 14), "2\t\"B\"\t0.500000");
    EXPECT_EQ(lines[17], "END_DATA");
    // The split leaves an empty entry behind the final CR LF, which proves that END_DATA has its
    // line end.
    EXPECT_EQ(lines[18], "");
}

// A spectrum of one sample holds its value at its own wavelength of the 1 nm
// grid; the files that write that wavelength write the value there.
TEST(MeasureToolExport, AOneSampleSpectrumIsWrittenWithTheValueItHolds)
{
    SetDecimalSeparator('.');
    // Start and end are equal, so there is one sample and the step of 10 leads nowhere.
    const std::vector<std::shared_ptr<Specimen>> set = {MakeSpectrum("one", 3, 560, 560, 10, [](int64_t) { return 0.5; })};
    // Bare pointers into the set, which has to outlive them and the lambdas that capture them.
    const std::vector<const Specimen*> chosen = Pointers(set);
    struct Case {
        const char* name;
        // The three builders take different arguments; wrapping each in the same signature lets
        // one loop check them all.
        std::function<bool(std::string&, std::string&)> run;
        // A piece of the text, with enough around the value to fix its place. For MeasureTool it
        // runs from the row number to END_DATA, so a second column or row would break the match.
        const char* written;
    };
    const Case cases[] = {
        {"MeasureTool",
         [&](std::string& text, std::string& message) {
             return BuildMeasureToolText(chosen, false, nullptr, "1/2/2026", text, message);
         },
         "\r\n1\t\"one\"\t0.500000\r\nEND_DATA"},
        {"CGATS.17",
         [&](std::string& text, std::string& message) {
             return BuildCGATS17Text(chosen, Cgats17ExportOptions{}, {}, text, message);
         },
         "\t560\t0.500000\t"},
        {"X-Rite",
         [&](std::string& text, std::string& message) {
             return BuildXRiteCGATSText(chosen, {false, "Spot", 1, 0}, {}, nullptr, text, message);
         },
         "\t0.500000\r\nEND_DATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, message;
        ASSERT_TRUE(c.run(text, message)) << message;
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
    }
}

// A specimen without samples at the first one's wavelengths would be
// written as 0 there: every chart file refuses the set alike.
TEST(MeasureToolExport, ASpecimenThatDoesNotCoverTheWavelengthsIsRefusedAsInTheCgatsFiles)
{
    // The second specimen lies inside the range of the first but has no samples from 400 to 499 or
    // from 521 to 700 nm. Its finer step does not help.
    const std::vector<std::shared_ptr<Specimen>> set = {MakeSpectrum("wide", 3, 400, 700, 10, Ramp),
                                                        MakeSpectrum("narrow", 3, 500, 520, 1, Ramp)};
    const std::vector<const Specimen*> chosen = Pointers(set);
    const std::string refusal = "The spectrum of specimen \"narrow\" does not cover 400 to 700 nm, the wavelengths "
                                "of the first specimen exported. No export file will be created.";
    std::string text, message;
    EXPECT_FALSE(BuildMeasureToolText(chosen, false, nullptr, "1/2/2026", text, message));
    EXPECT_EQ(message, refusal);
    // Cleared before each further builder: otherwise one that refused without a message would pass
    // on the text left by the one before.
    message.clear();
    EXPECT_FALSE(BuildCGATS17Text(chosen, Cgats17ExportOptions{}, {}, text, message));
    EXPECT_EQ(message, refusal);
    message.clear();
    EXPECT_FALSE(BuildXRiteCGATSText(chosen, {false, "Spot", 1, 0}, {}, nullptr, text, message));
    EXPECT_EQ(message, refusal);
}

TEST(MeasureToolExport, RelativeValuesAreDividedByTheReferenceAndTheFileReadsBack)
{
    SetDecimalSeparator('.');
    const std::vector<std::shared_ptr<Specimen>> set = {
        MakeSpectrum("half", 3, 380, 730, 10, [](int64_t) { return 0.4; })};
    const auto white = MakeSpectrum("white", 3, 380, 780, 10, [](int64_t) { return 0.8; });
    const auto lines = CrLfLines(MeasureTool(set, true, white.get()));
    // 0.4 / 0.8 = 0.5. The reference reaches to 780 nm, further than the specimen, and is used
    // only at the specimen's wavelengths.
    EXPECT_EQ(lines[15].substr(0, 26), "1\t\"half\"\t0.500000\t0.500000");

    std::string text, message;
    // Relative values without a reference have no divisor, so the build must fail and say
    // something; the wording is left open.
    EXPECT_FALSE(BuildMeasureToolText(Pointers(set), true, nullptr, "1/1/2025", text, message));
    EXPECT_FALSE(message.empty());

    TextImportResult back;
    // The file read back is the absolute one, so the values return undivided.
    ImportMeasureToolText(MeasureTool(set), D65Conditions(), back);
    ASSERT_EQ(back.Specimens.size(), 1u) << back.Message;
    // Index 18 is 380 + 18 * 10 = 560 nm. The tolerance of 1e-6 covers the rounding to six
    // decimals.
    EXPECT_NEAR(back.Specimens[0]->DataOriginal[18], 0.4, 1e-6);
}

TEST(InCameraExport, SamplesAsMeasuredWithTheMasks)
{
    SetDecimalSeparator('.');
    // Wavelengths below 100 show the padding to three digits, 50 becoming 050. The two values need
    // exponents of either sign: 0.0123 is written 1.230000E-2 and 123.4 is 1.234000E+2, with no
    // zero before the exponent's digit.
    auto s = MakeSpectrum("Lamp \"1\"", 0, 50, 70, 10, [](int64_t nm) { return nm == 50 ? 0.0123 : 123.4; });
    const auto lines = CrLfLines(BuildInCameraText(*s));
    const std::vector<std::string> expected = {"BEGIN_RECORD",
                                               "SPECIMEN_ID1\t\"Lamp '1'\"",
                                               "BEGIN_DATA_FORMAT",
                                               "SPECTRAL_NM\tSPECTRAL_RM",
                                               "END_DATA_FORMAT",
                                               "NUMBER_OF_SETS\t3",
                                               "BEGIN_DATA",
                                               "050\t1.230000E-2",
                                               "060\t1.234000E+2",
                                               "070\t1.234000E+2",
                                               "END_DATA",
                                               "END_RECORD",
                                               ""};
    EXPECT_EQ(lines, expected);

    // 380 to 780 nm in steps of 5 is 81 samples. With seven lines before them and two after, that
    // makes 90, and one empty entry follows the last line end.
    const auto full = MakeSpectrum("D", 0, 380, 780, 5, Ramp);
    EXPECT_EQ(CrLfLines(BuildInCameraText(*full)).size(), 90u + 1u);
}

} // namespace
