// The specimen report's pages as drawn, read through the recording PDF
// document (which measures a text as half its size per byte).
#include "settings/AppState.h"
#include "collection/PanelSpecimens.h"
#include "testing/RecordingPdf.h"
#include "reports/SpecimenReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using panel_test::LightA;
using panel_test::MonitorMagenta;
using panel_test::ReflectiveRed;
using panel_test::TransmissiveBlue;

// Content() recognises the footer by this exact text, so the version in it must match the one
// Report() puts into the settings. If they differed, footers would count as content and break the
// checks on the lowest line.
const std::string kFooter = "Colors are for visual orientation purposes only. Created with Vantorel 6.0.1.";

// One recording document with its settings. A test changes flags and settings first, then calls
// Add, then reads record. A fresh Report starts with an empty record and page 1.
struct Report {
    std::shared_ptr<PdfRecord> record = std::make_shared<PdfRecord>();
    // Members are initialised in the order they are declared, so record has to stand before pdf,
    // which is built from it. Both share the one PdfRecord.
    RecordingPdfDocument pdf{kLetterWidth, kLetterHeight, record};
    AppState flags;
    SpecimenReportSettings settings;

    Report() { settings.Version = "6.0.1"; }

    // One SpecimenReport takes the whole list, so the page changes between specimens are its own
    // work. It is gone again before the caller looks at the record.
    void Add(const std::vector<Specimen>& specimens)
    {
        SpecimenReport report(pdf, flags, settings);
        for (const Specimen& s : specimens)
            report.AddSpecimen(s, Graph());
    }

    static PdfPicture Graph()
    {
        PdfPicture p;
        p.Width = 4;
        p.Height = 2;
        // The pixel count must equal Width times Height, here 4 x 2 = 8.
        p.Pixels.assign(8, 0xFFFFFFFFu);
        return p;
    }

    // The drawn texts other than the footer.
    std::vector<PdfRecord::Op> Content() const
    {
        // The operations are copied, so the result does not depend on the record afterwards, and a
        // range-for may loop directly over the returned vector.
        std::vector<PdfRecord::Op> out;
        for (const PdfRecord::Op& op : record->Strings())
            if (op.Text != kFooter)
                out.push_back(op);
        return out;
    }

    // Returns the first text at exactly this place, or null. Comparing doubles with == works
    // because the expected positions are whole numbers. The pointer leads into record->Ops and is
    // good only until more is drawn.
    const PdfRecord::Op* Find(int page, const std::string& text, double x, double y) const
    {
        for (const PdfRecord::Op& op : record->Ops)
            if (op.Kind == "String" && op.Page == page && op.Text == text && op.X == x && op.Y == y)
                return &op;
        return nullptr;
    }
};

// The x of a row label of `n` bytes before a value column, at 9 points.
double LabelX(double column, std::size_t n) { return std::trunc(column - 4.5 * static_cast<double>(n) - 7.2); }

struct Placed {
    int page;
    std::string text;
    double x, y;
    bool bold;
};

// Checks presence only: a text drawn in addition goes unnoticed, so tests that care look for it
// separately. The ASSERT leaves just this function, which means that entries after the first
// missing one are not checked, while the calling test goes on.
void ExpectPlaced(const Report& r, const std::vector<Placed>& expected)
{
    for (const Placed& e : expected) {
        SCOPED_TRACE(e.text + " on page " + std::to_string(e.page) + " at " + std::to_string(e.x) + ", " +
                     std::to_string(e.y));
        const PdfRecord::Op* op = r.Find(e.page, e.text, e.x, e.y);
        ASSERT_NE(op, nullptr);
        // Weight and font are compared after the search, so a text at the right place in the wrong
        // style is reported as such and not as missing.
        EXPECT_EQ(op->Bold, e.bold);
        EXPECT_EQ(op->Font, "Helvetica");
    }
}

} // namespace

// Group lines are 12 apart and value columns 72 apart from 180 on. A title byte is 7 wide: "Red
// tile" takes 56, so it starts at 306 - 28 = 278. Labels count bytes, not letters: the sigma takes
// two, so "Σ:" counts 3 and stands at trunc(324 - 13.5 - 7.2) = 303.
TEST(SpecimenReport, AReflectiveATransmissiveAndALightGetOnePageEachWithEveryGroupInPlace)
{
    Report r;
    r.Add({ReflectiveRed(), TransmissiveBlue(), LightA()});
    EXPECT_EQ(r.record->Pages, 3);
    // Three pages need two page changes; a third would leave an empty page at the end.
    EXPECT_EQ(r.record->OfKind("NextPage").size(), 2u);

    // Header and blocks of page 1: title centred on 306, blocks from 292,
    // one-line notes, heading 174 below the blocks' first line.
    ExpectPlaced(r, {
        {1, "Red tile", 278, 72, true},
        {1, "Identifier 2:", 72, 292, true}, {1, "R-01", 151, 292, false},
        {1, "Creation Date:", 72, 388, true}, {1, "2026-12-17 10:00:00", 151, 388, false},
        {1, "Note:", 72, 412, true}, {1, " ", 151, 412, false},
        {1, "Instrument:", 360, 292, true}, {1, "i1Pro", 439, 292, false},
        {1, "Filter:", 360, 352, true}, {1, " M1 ", 439, 352, false},
        {1, "Meas./Specimen:", 360, 376, true}, {1, "0", 439, 376, false},
        {1, "Measurement Note:", 360, 388, true}, {1, " ", 439, 388, false},
        {1, "Colorimetry", 281, 466, true}, {1, "2°/D65 Abs.", 540, 466, false},
    });

    // Every group of a reflective specimen, one line each from 484 down.
    ExpectPlaced(r, {
        {1, "Spectrum", 72, 484, true}, {1, "nm:", LabelX(180, 3), 484, false}, {1, "703", 180, 484, false},
        {1, "val:", LabelX(252, 4), 484, false}, {1, "0.9188", 252, 484, false},
        {1, "\u03A3:", LabelX(324, 3), 484, false}, {1, "123.46", 324, 484, false},
        {1, "CIE XYZ", 72, 496, true}, {1, "41.25", 180, 496, false}, {1, "21.27", 252, 496, false},
        {1, "1.93", 324, 496, false}, {1, "x:", LabelX(396, 2), 496, false}, {1, "0.64000", 396, 496, false},
        {1, "0.33000", 468, 496, false},
        {1, "CIELAB 1976", 72, 508, true}, {1, "53.24", 180, 508, false}, {1, "80.09", 252, 508, false},
        {1, "67.20", 324, 508, false}, {1, "104.55", 396, 508, false}, {1, "40.00", 468, 508, false},
        {1, "CIELUV 1976", 72, 520, true}, {1, "175.02", 252, 520, false}, {1, "s:", LabelX(540, 2), 520, false},
        {1, "3.36", 540, 520, false},
        {1, "CIECAM02", 72, 532, true}, {1, "46.43", 180, 532, false}, {1, "-55.36", 468, 532, false},
        {1, "Dom. Wl. & Purity", 72, 544, true}, {1, "611.3", 180, 544, false}, {1, "0.91", 252, 544, false},
        {1, "CIE 1976 UCS", 72, 556, true}, {1, "u':", LabelX(180, 3), 556, false}, {1, "0.45070", 180, 556, false},
        {1, "0.52289", 252, 556, false},
        {1, "sRGB RGB", 72, 568, true}, {1, "255", 180, 568, false}, {1, "0", 252, 568, false},
        {1, "Indices", 72, 580, true}, {1, "87.35", 180, 580, false},
        {1, "Status V", 72, 592, true}, {1, "0.672", 180, 592, false},
        {1, "Status ISO1", 72, 604, true}, {1, "0.800", 180, 604, false},
        {1, "Status ISO2", 72, 616, true}, {1, "0.810", 180, 616, false},
        {1, "Status A", 72, 628, true}, {1, "R/C:", LabelX(180, 4), 628, false}, {1, "-0.041", 180, 628, false},
        {1, "1.500", 252, 628, false}, {1, "1.235", 324, 628, false},
        {1, "Status E", 72, 640, true}, {1, "Status I", 72, 652, true},
        {1, "Status T", 72, 664, true}, {1, "0.080", 180, 664, false}, {1, "1.600", 324, 664, false},
    });
    // Whiteness and tint only where they are valid.
    EXPECT_EQ(r.record->FindString("WI:"), nullptr);

    // A transmissive specimen: its own status groups after the indices.
    ExpectPlaced(r, {
        {2, "Blue filter", 267, 72, true},
        {2, "CIELAB 1976", 72, 508, true}, {2, "-107.86", 324, 508, false},
        {2, "Indices", 72, 580, true}, {2, "40.13", 180, 580, false},
        {2, "Status V", 72, 592, true}, {2, "1.142", 180, 592, false},
        {2, "Status A", 72, 604, true}, {2, "2.100", 180, 604, false},
        {2, "Status M", 72, 616, true}, {2, "2.400", 180, 616, false}, {2, "0.380", 324, 616, false},
    });
    // A light without relative colorimetry: no CIELAB, CIELUV, CIECAM02 or
    // UCS line; photometry with its CCT; rendering draws nothing.
    ExpectPlaced(r, {
        {3, "Spectrum", 72, 484, true}, {3, "780", 180, 484, false}, {3, "0.0124", 252, 484, false},
        {3, "CIE XYZ", 72, 496, true}, {3, "109.85", 180, 496, false}, {3, "0.44757", 396, 496, false},
        {3, "Dom. Wl. & Purity", 72, 508, true}, {3, "582.9", 180, 508, false}, {3, "0.55", 252, 508, false},
        {3, "sRGB RGB", 72, 520, true}, {3, "170", 252, 520, false}, {3, "87", 324, 520, false},
        {3, "Photometry", 72, 532, true}, {3, "1000.0 lux", 180, 532, false},
        {3, "CCT:", LabelX(324, 4), 532, false}, {3, "2856 K", 324, 532, false},
    });
    for (const PdfRecord::Op& op : r.Content())
        if (op.Page == 3) {
            // 532 is the fifth group line, 484 + 4 * 12, and holds the photometry. Anything lower
            // would be a group that this light should not have.
            EXPECT_LE(op.Y, 532) << op.Text;
        }

    // Each page: the graph picture, the swatch in the specimen's colour, the footer.
    const std::vector<PdfRecord::Op> pictures = r.record->OfKind("Picture");
    const std::vector<PdfRecord::Op> swatches = r.record->OfKind("FilledRoundRect");
    // The loop below indexes both lists by page, so their sizes have to be right before it runs.
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_EQ(swatches.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        const PdfRecord::Op& p = pictures[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(p.Page, page);
        // The graph fills a fixed frame of 396 by 162, whatever its pixel size; the one passed in
        // is only 4 by 2.
        EXPECT_EQ((std::vector<double>{p.X, p.Y, p.W, p.H}), (std::vector<double>{72, 90, 396, 162}));
        const PdfRecord::Op& s = swatches[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(s.Page, page);
        EXPECT_EQ((std::vector<double>{s.X, s.Y, s.W, s.H, s.ArcW, s.ArcH}),
                  (std::vector<double>{477, 112, 90, 126, 16, 16}));
        // The footer is centred on 306: its 77 bytes are 346.5 wide at 9 points, so it starts at
        // trunc(132.75) = 132.
        ASSERT_NE(r.Find(page, kFooter, std::trunc(306 - 4.5 * kFooter.size() / 2), 756), nullptr);
    }
    // The swatch takes the specimen's display colour.
    const std::vector<PdfRecord::Op>& ops = r.record->Ops;
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (ops[i].Kind == "FilledRoundRect" && ops[i].Page == 3) {
            // The operation recorded just before the swatch sets its colour, with red, green and
            // blue held in X, Y and W. Drawing anything between the two would break this check.
            // Index i - 1 exists because the first two pages were recorded earlier.
            EXPECT_EQ((std::vector<double>{ops[i - 1].X, ops[i - 1].Y, ops[i - 1].W}),
                      (std::vector<double>{255, 170, 87}));
        }

    // The light's clipped display colour: the warning triangle where a fourth label would end.
    const std::vector<PdfRecord::Op> figures = r.record->OfKind("Figure");
    // One figure in the whole record also shows that the red and the blue specimen, on pages 1 and
    // 2, get no warning.
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].Page, 3);
    // This is LabelX(396, 0): 396 - 7.2 cut to 388.
    EXPECT_EQ(figures[0].X, 388);
    EXPECT_EQ(figures[0].Y, 520 - 7);
    ASSERT_EQ(figures[0].Figure.Points.size(), 3u);
    // Points are offsets from the figure's own X and Y, not places on the page.
    EXPECT_EQ(figures[0].Figure.Points[1].X, 4);
    EXPECT_EQ(figures[0].Figure.Points[1].Y, 8);
    EXPECT_EQ(figures[0].Figure.Fill, (Color{255, 255, 0}));
    EXPECT_TRUE(figures[0].Figure.Filled);
}

TEST(SpecimenReport, EmissiveGroupsFollowRelativeColorimetryAndTheWindowsUnits)
{
    // The specimen's type decides which of the two unit settings counts. The first monitor case
    // sets lightUnits to 1 and must still print cd/m^2, because its monitorUnits is 0.
    struct Case {
        Specimen s;
        bool relative;
        int64_t lightUnits, monitorUnits;
        const char* amount;  // "" for none
        bool cct;
    };
    Specimen whiteness = ReflectiveRed();
    const Case cases[] = {
        {LightA(), false, 0, 0, "1000.0 lux", true},
        {LightA(), true, 1, 0, "3.123 W/(m^2)", true},
        {LightA(), false, 2, 0, "", true},
        {MonitorMagenta(), false, 1, 0, "120.0 cd/m^2", false},
        {MonitorMagenta(), true, 0, 1, "0.568 W/(m^2 sr)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.Id1 + (c.relative ? " relative" : " absolute") + " " + std::to_string(c.lightUnits) +
                     std::to_string(c.monitorUnits));
        Report r;
        r.settings.View.RelCalculate = c.relative;
        r.settings.View.LightUnits = c.lightUnits;
        r.settings.View.MonitorUnits = c.monitorUnits;
        r.Add({c.s});
        // With relative colorimetry the four relative groups come after CIE XYZ.
        const double photometry = c.relative ? 532 + 48 : 532;
        // The comparison works both ways: the group must be there with relative colorimetry and
        // absent without it. Four groups of 12 move the photometry from 532 to 580.
        EXPECT_EQ(r.record->FindString("CIELAB 1976") != nullptr, c.relative);
        EXPECT_EQ(r.record->FindString("CIE 1976 UCS") != nullptr, c.relative);
        ASSERT_NE(r.Find(1, "Photometry", 72, photometry), nullptr);
        // The label is expected even for the monitor, which has no CCT value to follow it. It
        // stands at trunc(324 - 18 - 7.2) = 298.
        ASSERT_NE(r.Find(1, "CCT:", LabelX(324, 4), photometry), nullptr);
        // Tests the first character, so "" counts as no amount.
        if (*c.amount) {
            EXPECT_NE(r.Find(1, c.amount, 180, photometry), nullptr);
        }
        // Counts what is left on the photometry line once the heading at 72 and the CCT label are
        // skipped. A light in lux leaves 2, the amount and the temperature; a light with units 2
        // leaves only the temperature, and a monitor only its amount. A stray text on that line
        // would raise the count.
        int values = 0;
        for (const PdfRecord::Op& op : r.Content())
            if (op.Y == photometry && op.X != 72 && op.Text != "CCT:")
                ++values;
        EXPECT_EQ(values, (*c.amount ? 1 : 0) + (c.cct ? 1 : 0));
    }

    // Valid whiteness adds its two rows; a complementary wavelength keeps its sign.
    whiteness.Derived().CIEWIAvailable = true;
    Report r;
    // The monitor has no relative groups here, so its dominant wavelength is on the third line,
    // 484 + 24 = 508. The minus sign of -495.3 must not be lost.
    r.Add({whiteness, MonitorMagenta()});
    ExpectPlaced(r, {{1, "WI:", LabelX(252, 3), 580, false}, {1, "12.50", 252, 580, false},
                     {1, "TI:", LabelX(324, 3), 580, false}, {1, "-3.25", 324, 580, false},
                     {2, "-495.3", 180, 508, false}});
}

TEST(SpecimenReport, TheGroupsAreThoseTheSettingsShowForTheType)
{
    Report r;
    r.flags.ShowReflCIELUV = false;
    r.flags.ShowReflStatusE = false;
    // Original data gives the peak at 700 with 0.9123, where the same specimen otherwise shows 703
    // and 0.9188.
    r.settings.View.DrawWithOriginalData = true;
    r.Add({ReflectiveRed()});
    EXPECT_EQ(r.record->FindString("CIELUV 1976"), nullptr);
    EXPECT_EQ(r.record->FindString("Status E"), nullptr);
    ExpectPlaced(r, {{1, "CIECAM02", 72, 520, true}, {1, "Status I", 72, 628, true},
                     // the measured spectrum's peak
                     {1, "700", 180, 484, false}, {1, "0.9123", 252, 484, false}});

    Report observer;
    Specimen s = ReflectiveRed();
    // With this type the heading at 466 is the last thing drawn, and no group follows it.
    s.Type = 2;
    observer.Add({s});
    for (const PdfRecord::Op& op : observer.Content())
        EXPECT_LE(op.Y, 466) << op.Text;
}

TEST(SpecimenReport, ALogoIsDrawnAtItsPrintedSizeWithinTheRoomAboveTheTitle)
{
    struct Case {
        int w, h;
        double hres, vres;
        int64_t width, height;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Points are pixels * 72 / resolution, cut to whole numbers. A size beyond 468 by 144 is
    // scaled by the smaller ratio so that its shape is kept: 1000 x 100 shrinks by 0.468 to 468 x
    // 46. A resolution that is zero, negative, NaN or infinite counts as 72, separately for each
    // direction.
    const Case cases[] = {
        {600, 300, 300, 300, 144, 72},
        {7, 7, 96, 96, 5, 5},      // 5.25 points
        {100, 50, 72, 72, 100, 50},
        {100, 50, 0, 0, 100, 50},  // no resolution: 72 ppi
        {100, 50, nan, inf, 100, 50},
        {100, 50, -300, 72, 100, 50},
        {1000, 100, 72, 72, 468, 46},  // wider than the page's text: scaled to fit
        {100, 400, 72, 72, 36, 144},   // taller than two inches
        {3000, 3000, 72, 72, 144, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.hres));
        ReportLogo logo;
        logo.Picture.Width = c.w;
        logo.Picture.Height = c.h;
        logo.HorizontalResolution = c.hres;
        logo.VerticalResolution = c.vres;
        // Neither -1 is a possible result, so an output that was never set fails the comparison.
        int64_t width = -1, height = -1;
        ReportLogoSize(logo, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }

    // Everything below the logo moves down by its height.
    ReportLogo logo;
    logo.Picture.Width = 600;
    logo.Picture.Height = 300;
    logo.HorizontalResolution = logo.VerticalResolution = 300;
    Report r;
    // The settings hold only a pointer, so the logo has to live until Add has returned.
    r.settings.Logo = &logo;
    r.Add({ReflectiveRed()});
    const std::vector<PdfRecord::Op> pictures = r.record->OfKind("Picture");
    // The logo is drawn before the graph, which makes it pictures[0].
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ((std::vector<double>{pictures[0].X, pictures[0].Y, pictures[0].W, pictures[0].H}),
              (std::vector<double>{72, 36, 144, 72}));
    // The logo is 72 high, so the graph moves from 90 to 162, and likewise the swatch from 112 to
    // 184 and the title from 72 to 144.
    EXPECT_EQ(pictures[1].Y, 162);
    EXPECT_EQ(r.record->OfKind("FilledRoundRect").at(0).Y, 184);
    ExpectPlaced(r, {{1, "Red tile", 278, 144, true}, {1, "Identifier 2:", 72, 364, true}});
}

TEST(SpecimenReport, ContentThatWouldRunIntoTheFooterContinuesOnTheNextPage)
{
    // A two-inch logo puts the last groups of a reflective specimen below
    // the footer's line.
    ReportLogo logo;
    logo.Picture.Width = 144;
    logo.Picture.Height = 144;
    Report tall;
    tall.settings.Logo = &logo;
    tall.Add({ReflectiveRed(), TransmissiveBlue()});
    // The logo shifts everything by 144, so the groups start at 628 and the tenth, Status V,
    // stands at 736. The next would be at 748, beyond the last allowed line at 744, and opens page
    // 2 at 72. That page has no logo, whereas the next specimen's first page has one again: its
    // title is at 72 + 144 = 216.
    ExpectPlaced(tall, {{1, "Colorimetry", 281, 610, true}, {1, "Spectrum", 72, 628, true},
                        {1, "Status V", 72, 736, true},
                        {2, "Status ISO1", 72, 72, true}, {2, "Status T", 72, 132, true},
                        {3, "Blue filter", 267, 216, true}});
    // The blue specimen needs a second page too: its Status A line would fall on 604 + 144 = 748.
    EXPECT_EQ(tall.record->Pages, 4);

    // A measurement note of 60 lines (five words a line) takes the heading
    // and the groups along.
    Specimen s = ReflectiveRed();
    std::string note;
    // A word with its blank is 22.5 wide. Four make 90, which still fits into 101, and the fifth
    // ends the line, so 300 words give 60 lines.
    for (int i = 0; i < 300; ++i)
        note += i ? " word" : "word";
    s.AcquireNote = note;
    Report r;
    r.Add({s});
    EXPECT_EQ(r.record->Pages, 2);
    std::string drawn;
    for (const PdfRecord::Op& op : r.Content()) {
        EXPECT_LE(op.Y, 744) << op.Text << " on page " << op.Page;
        // Column 439 also holds the instrument, the filter and other values above the note. On
        // page 1 only lines from 388 down belong to the note, on page 2 everything in the column
        // does.
        if (op.X == 439 && (op.Page == 2 || op.Y >= 388))
            drawn += op.Text;
    }
    // Joining the pieces in drawing order shows that no word is lost or repeated at the page
    // change. The extra blank is the one wrapping puts after the last word.
    EXPECT_EQ(drawn, note + " ");
    // Line 30 of the note, at 388 + 360, opens page 2 at 72; the heading
    // stands 78 below the note's last line.
    ExpectPlaced(r, {{1, "word word word word word ", 439, 736, false},
                     {2, "word word word word word ", 439, 72, false},
                     {2, "Colorimetry", 281, 72 + 29 * 12 + 78, true},
                     {2, "Spectrum", 72, 72 + 29 * 12 + 96, true}});
    for (int page = 1; page <= 2; ++page)
        EXPECT_NE(r.Find(page, kFooter, std::trunc(306 - 4.5 * kFooter.size() / 2), 756), nullptr);
}

// The note that ends lower decides. The description starts at 412 and needs 54 below its last
// line, the measurement note starts at 388 and needs 78, so with one line each both lead to 466.
// For 8 and 3 lines the last lines are 496 and 412, giving 550 and 490, and the heading stands at
// 550.
TEST(SpecimenReport, TheHeadingStandsBelowTheLongerNote)
{
    struct Case {
        int descriptionLines, measurementLines;
        double heading;
    };
    // Y0 = 292.
    const Case cases[] = {{1, 1, 292 + 174}, {1, 3, 292 + 198}, {6, 1, 292 + 234}, {8, 3, 292 + 258}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.descriptionLines) + " and " + std::to_string(c.measurementLines));
        // Builds n * perLine words with single blanks between them and none at the end. The result
        // has n lines only if perLine words are just enough to pass the width of the note's
        // column.
        auto lines = [](int n, const char* word, int perLine) {
            std::string text;
            for (int i = 0; i < perLine * n; ++i)
                text += std::string(i ? " " : "") + word;
            return text;
        };
        Specimen s = ReflectiveRed();
        // 54 points a word: three pass the description note's 151; 22.5 points: five pass 101.
        s.Note = lines(c.descriptionLines, "description", 3);
        s.AcquireNote = lines(c.measurementLines, "word", 5);
        Report r;
        r.Add({s});
        ASSERT_NE(r.Find(1, "Colorimetry", 281, c.heading), nullptr);
        EXPECT_NE(r.Find(1, "Spectrum", 72, c.heading + 18), nullptr);
    }
}

TEST(SpecimenReport, TabsAndLineBreaksInValuesAndNotesAreDrawnAsBlanks)
{
    Specimen s = ReflectiveRed();
    s.Id1 = "Tile\t1";
    // Each control character becomes one blank of its own, so a carriage return with a line feed
    // leaves two blanks between the words.
    s.Id2 = "first\r\nsecond";
    s.Manufacturer = "A\tB";
    s.Note = "one\ntwo";
    s.AcquireNote = "x\ry";
    Report r;
    // The name of the RGB space comes from the settings, not from the specimen, yet it is drawn as
    // part of a group heading and needs the same treatment.
    r.settings.View.RGBspace = "Adobe\tRGB";
    r.Add({s});
    for (const PdfRecord::Op& op : r.record->Strings())
        EXPECT_EQ(op.Text.find_first_of("\t\r\n"), std::string::npos) << op.Text;
    // Blanks take the place of the characters before measuring: "Tile 1" counts 6 bytes, 42 wide,
    // and is centred at 306 - 21 = 285. Notes end in a blank from wrapping, plain values do not.
    ExpectPlaced(r, {{1, "Tile 1", 285, 72, true}, {1, "first  second", 151, 292, false},
                     {1, "A B", 151, 328, false}, {1, "one two ", 151, 412, false}, {1, "x y ", 439, 388, false},
                     {1, "Adobe RGB RGB", 72, 568, true}});
}

TEST(SpecimenReport, ASpecimenWithoutChromaticityHasItsXYZAndNoValueBuiltOnTheChromaticity)
{
    // An all-zero reflectance as the colorimetry leaves it: X, Y, Z and x, y
    // 0, a dominant wavelength and purity found from the point (0, 0).
    Specimen s = ReflectiveRed();
    s.Xt = s.Yt = s.Zt = 0;
    s.Derived().xc = s.Derived().yc = s.Derived().uprime = s.Derived().vprime = 0;
    // Values that appear nowhere else in this specimen's report, so finding either text would mean
    // that the wavelength or the purity was drawn in spite of the missing chromaticity.
    s.Derived().domwave = 470.8;
    s.Derived().pe = 1.48;
    s.Derived().JCAM02 = s.Derived().CCAM02 = 0;
    Report r;
    r.Add({s});
    ASSERT_NE(r.record->FindString("CIE XYZ"), nullptr);
    int zeros = 0;
    for (const PdfRecord::Op& op : r.Content()) {
        // Five decimals are the format of the chromaticity coordinates. A zero written that way
        // would present a missing chromaticity as a measured one.
        EXPECT_NE(op.Text, "0.00000") << op.X << "," << op.Y;
        EXPECT_NE(op.Text, "470.8");
        EXPECT_NE(op.Text, "1.48");
        zeros += op.Text == "0.00" ? 1 : 0;
    }
    // A lower bound, because other groups may also show a plain 0.00. X, Y and Z are real zeros
    // and must still be printed.
    EXPECT_GE(zeros, 3);  // X, Y and Z
}
