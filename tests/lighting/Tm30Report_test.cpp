/*
 * Draws TM-30 report pages into a recording PDF document and checks the strings, pictures and
 * frames it took down. Each page test hands DrawTM30ReportPage a light, six small pictures, a date
 * and a version, then searches the record's Ops by text and place. Coordinates are in points on a
 * Letter page with Y growing downwards: the title is at 50 and the footer at 756.
 */
#include "LightSources.h"
#include "common/NumberFormat.h"
#include "lighting/LightingDisplay.h"
#include "testing/RecordingPdf.h"
#include "lighting/Tm30Report.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace {

struct Report {
    // Declared before pdf because members are initialised in declaration order and pdf's
    // initialiser uses the record. Both share it, so a test can read what the document wrote.
    std::shared_ptr<PdfRecord> record = std::make_shared<PdfRecord>();
    RecordingPdfDocument pdf{kLetterWidth, kLetterHeight, record};
};

TM30ReportGraphs Pictures()
{
    TM30ReportGraphs g;
    for (PdfPicture& p : g.Pictures) {
        p.Width = 4;
        p.Height = 2;
        // 4 by 2 pixels need 8 entries; the buffer has to match the width and height.
        p.Pixels.assign(8, 0xFFFFFFFFu);
    }
    return g;
}

// Six pictures that differ, one colour each, as the window's graphs hand them in.
TM30ReportGraphs DistinctPictures()
{
    TM30ReportGraphs g = Pictures();
    // The factor runs from 1 to 6. The largest colour, 6 * 0x102030 = 0x60C120, stays clear of the
    // top byte, so all six remain opaque and distinct.
    for (uint32_t i = 0; i < 6; ++i)
        g.Pictures[i].Pixels.assign(8, 0xFF000000u | (i + 1) * 0x102030u);
    return g;
}

// A record that holds a CRI and no TM-30 result: F2's with the TM-30 results
// taken away, as a record without them holds zeros.
std::shared_ptr<Specimen> RatedWithoutTM30()
{
    auto s = LightFromIlluminant(8, "F2 without TM-30");
    // Only TM-30 fields are cleared. CRIAvailable and CRI8 keep F2's values, which is why the page
    // still treats the light as rated.
    s->Derived().TMAvailable = false;
    s->Derived().TMRf = s->Derived().TMRg = 0;
    s->Derived().TMSPDRef.Assign(std::vector<double>(401, 0.0));
    s->Derived().TMSPDTst.Assign(std::vector<double>(401, 0.0));
    s->Derived().TMSPDRefMax = s->Derived().TMSPDTstMax = 0;
    return s;
}

} // namespace

TEST(Tm30Report, AnF2PageHoldsItsTextsAtTheirPlaces)
{
    auto f2 = LightFromIlluminant(8, "F2");
    f2->Manufacturer = "CIE";
    f2->Note = "two words";
    Report r;
    DrawTM30ReportPage(r.pdf, *f2, Pictures(), "2026-12-17", "6.2.13");
    EXPECT_EQ(r.record->Pages, 1);
    struct Expect {
        const char* text;
        double x, y;
        bool bold;
    };
    const std::string title = "ANSI/IES TM-30-20 Color Rendition Report";
    // The title is centred on a page 612 points wide, counting half the font size for each
    // character: 40 characters at 14 points are 280 wide, so it starts at 306 - 140 = 166. An
    // empty Model is still written, as an empty string, and each word of the note is followed by a
    // space.
    const Expect expected[] = {
        {title.c_str(), std::trunc(306 - 0.5 * 14 * title.size() / 2), 50, true},
        {"Source:", 72, 79, true}, {"F2", 115, 79, false}, {"Date:", 72, 103, true}, {"2026-12-17", 115, 103, false},
        {"Manufacturer:", 324, 79, true}, {"CIE", 396, 79, false}, {"Model:", 324, 103, true}, {"", 396, 103, false},
        {"Ra", 462, 714, false}, {"64", 477, 714, false}, {"R9", 462, 732, false}, {"-84", 477, 732, false},
        {"Note:", 72, 684, true}, {"two words ", 108, 684, false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.text);
        const PdfRecord::Op* op = nullptr;
        // Text and place are matched together, since a short text such as "64" may stand elsewhere
        // on the page too.
        for (const PdfRecord::Op& o : r.record->Ops)
            if (o.Kind == "String" && o.Text == e.text && o.X == e.x && o.Y == e.y)
                op = &o;
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->Bold, e.bold);
        EXPECT_EQ(op->Font, "Helvetica");
    }
    const PdfRecord::Op* footer =
        r.record->FindString("Colors are for visual orientation purposes only. Created with Vantorel 6.2.13.");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->Y, 756);
    EXPECT_EQ(footer->Size, 6);
    // x and u' of F2 (CIE 15: 0.3721, ...) with four decimals.
    EXPECT_NE(r.record->FindString("0.3721"), nullptr);
    int pictures = 0, frames = 0;
    for (const PdfRecord::Op& o : r.record->Ops) {
        pictures += o.Kind == "Picture";
        if (o.Kind == "Rect") {
            ++frames;
            // The single frame spans 450 to 567 across, which takes in the Ra and R9 texts at 462
            // and 477.
            EXPECT_EQ(o.X, 450);
            EXPECT_EQ(o.W, 117);
        }
    }
    EXPECT_EQ(pictures, 6);
    EXPECT_EQ(frames, 1);
}

TEST(Tm30Report, ALongNoteContinuesOnTheNextPageAboveTheFooter)
{
    auto s = LightFromIlluminant(0, "A");
    // About 3090 characters. The note starts at 684 and its lines may go no lower than 744, so the
    // first page cannot hold them.
    for (int i = 0; i < 400; ++i)
        s->Note += "word" + std::to_string(i) + " ";
    Report r;
    DrawTM30ReportPage(r.pdf, *s, Pictures(), "2026-12-17", "6");
    EXPECT_GE(r.record->Pages, 2);
    int footers = 0;
    for (const PdfRecord::Op& o : r.record->Ops) {
        if (o.Kind != "String")
            continue;
        // Footers are told apart by their Y and counted first, so that they never enter the check
        // of the note lines.
        if (o.Y == 756) {
            ++footers;
            continue;
        }
        if (o.X == 108) { // a note line: never over the footer
            EXPECT_LE(o.Y, 744);
        }
    }
    EXPECT_EQ(footers, r.record->Pages);
    // Every word is written once.
    std::string all;
    for (const PdfRecord::Op& o : r.record->Ops)
        if (o.Kind == "String" && o.X == 108)
            all += o.Text;
    // The note already ends in a space, and the line breaking adds another after its last, empty
    // piece.
    EXPECT_EQ(all, s->Note + " ");
}

TEST(Tm30Report, NoteLinesEndOnceWiderThanTheColumn)
{
    Report r;
    // Widths are measured in the current font, so it is set before the note is broken into lines.
    r.pdf.SetFont("Helvetica", 9, false);
    // 4.5 points a character: a line is ended once it is over 216 points (48 characters).
    const std::vector<std::string> lines = TM30NoteLines(r.pdf, "aaaaaaaaa  bbbbbbbbb " + std::string(50, 'c') + " d");
    // The first 21 characters take 94.5 points, so the long word is still added to them. That
    // makes 72 characters or 324 points with its space, and only then does the line end. Words are
    // not split, and the double space is kept.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "aaaaaaaaa  bbbbbbbbb " + std::string(50, 'c') + " ");
    EXPECT_EQ(lines[1], "d ");
    // An empty note still gives one line, a single space.
    EXPECT_EQ(TM30NoteLines(r.pdf, ""), std::vector<std::string>{" "});
}

TEST(Tm30Report, AFailedOutputLeavesNoFile)
{
    Report r;
    const TempFolder temp("tm30_report");
    // The folder does not exist, so the file cannot be opened; Output must not create the folder
    // either.
    const std::filesystem::path dir = temp / "missing";
    std::string message;
    EXPECT_FALSE(r.pdf.Output((dir / "r.pdf").string(), message));
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Tm30Report, ALightItCannotRateHasNoIndicesAndSaysWhy)
{
    // A line at 600 nm lies far off the Planckian locus: no CCT, no rating.
    std::vector<double> spd(401, 0.0);
    // The spectrum has one value per nm from 380, so 600 nm is index 220.
    spd[600 - 380] = 1.0;
    const auto line = LightOfSpectrum("600 nm", spd);
    ASSERT_FALSE(line->Derived().CRIAvailable);
    Report r;
    DrawTM30ReportPage(r.pdf, *line, Pictures(), "2026-12-17", "6.2.13");
    const PdfRecord::Op* sentence = r.record->FindString("Analysis unavailable. The CCT is Out-of-Range.");
    ASSERT_NE(sentence, nullptr);
    EXPECT_EQ(sentence->Y, 367);
    int pictures = 0;
    for (const PdfRecord::Op& o : r.record->Ops) {
        pictures += o.Kind == "Picture";
        if (o.Kind == "String") {
            // An index that could not be calculated must not appear as a result of 0.
            EXPECT_NE(o.Text, "0") << o.X << "," << o.Y;
        }
    }
    EXPECT_EQ(pictures, 0);  // every graph would show zeros as TM-30 results
    // Its chromaticity is the 600 nm point of the spectrum locus (CIE 15: 0.6270, 0.3725).
    EXPECT_NE(r.record->FindString("0.6270"), nullptr);
    EXPECT_NE(r.record->FindString("0.3725"), nullptr);
    // The Ra label itself stays on the page even though the light has no rating.
    EXPECT_NE(r.record->FindString("Ra"), nullptr);
}

TEST(Tm30Report, EveryRatedLightGetsTheWindowsSixPicturesAtTheirPlaces)
{
    const auto f2 = LightFromIlluminant(8, "F2");
    const auto noTM30 = RatedWithoutTM30();
    ASSERT_TRUE(noTM30->Derived().CRIAvailable);
    const TM30ReportGraphs graphs = DistinctPictures();
    // X, Y, width and height of each picture in points. The three on the right are stacked without
    // a gap: 126 + 126 = 252 and 252 + 126 = 378.
    const double places[6][4] = {{54, 115, 234, 108}, {54, 241, 252, 252}, {324, 126, 252, 126},
                                 {324, 252, 252, 126}, {324, 378, 252, 126}, {36, 504, 558, 180}};
    for (const Specimen* s : {f2.get(), noTM30.get()}) {
        SCOPED_TRACE(s->Id1);
        Report r;
        DrawTM30ReportPage(r.pdf, *s, graphs, "2026-12-17", "6.2.13");
        const std::vector<PdfRecord::Op> placed = r.record->OfKind("Picture");
        ASSERT_EQ(placed.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // The distinct colours show that picture i went to place i; equal pictures would hide
            // a swap.
            EXPECT_EQ(placed[i].Picture.Pixels, graphs.Pictures[i].Pixels);
            EXPECT_EQ(placed[i].X, places[i][0]);
            EXPECT_EQ(placed[i].Y, places[i][1]);
            EXPECT_EQ(placed[i].W, places[i][2]);
            EXPECT_EQ(placed[i].H, places[i][3]);
        }
        // Rated: its indices, and no sentence over the colour vector graphic.
        EXPECT_EQ(r.record->FindString(kAnalysisUnavailable), nullptr);
        EXPECT_NE(r.record->FindString(Format(s->Derived().CRI8, "###")), nullptr);
    }
}
