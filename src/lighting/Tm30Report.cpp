#include "lighting/Tm30Report.h"

#include "collection/ColorValues.h"
#include "common/NumberFormat.h"
#include "lighting/LightingDisplay.h"
#include "reports/ReportText.h"
#include "specimen/Specimen.h"

#include <cmath>

namespace {

constexpr Color kTm30Black{0, 0, 0};
constexpr double kNoteTop = 684;
// The last note baseline that stays clear of the footer at 756.
constexpr double kNoteBottom = 744;
// A continued note starts where the title would stand.
constexpr double kContinuedTop = 72;

void Centred(PdfDocument& pdf, const std::string& text, double centre, double y)
{
    pdf.DrawString(text, std::trunc(centre - pdf.StringWidth(text) / 2), y);
}

void Footer(PdfDocument& pdf, const std::string& version)
{
    pdf.SetFont("Helvetica", 6, false);
    Centred(pdf, ReportFooterText(version), pdf.PageWidth() / 2, 756);
}

} // namespace

std::vector<std::string> TM30NoteLines(PdfDocument& pdf, const std::string& note)
{
    return WrapNote(pdf, note, 216);
}

void DrawTM30ReportPage(PdfDocument& pdf, const Specimen& s, const TM30ReportGraphs& graphs,
                        const std::string& date, const std::string& version)
{
    const ValuesForReader reading(s);
    pdf.SetFont("Helvetica", 14, true);
    pdf.SetForeColor(kTm30Black);
    Centred(pdf, "ANSI/IES TM-30-20 Color Rendition Report", pdf.PageWidth() / 2, 50);

    // A light that cannot be rated has no rendering indices, and every graph,
    // the spectra of the test and reference too, would show zeros as its TM-30
    // results: none is placed. A rated light gets the six pictures the window
    // shows for it, whatever its TM-30 results.
    const bool rated = s.Derived().CRIAvailable;
    static const double places[6][4] = {{54, 115, 234, 108}, {54, 241, 252, 252}, {324, 126, 252, 126},
                                        {324, 252, 252, 126}, {324, 378, 252, 126}, {36, 504, 558, 180}};
    for (int i = 0; rated && i < 6; ++i)
        pdf.DrawPicture(graphs.Pictures[i], places[i][0], places[i][1], places[i][2], places[i][3]);

    pdf.SetFont("Helvetica", 9, true);
    pdf.DrawString("Source:", 72, 79);
    pdf.DrawString("Date:", 72, 103);
    pdf.DrawString("Manufacturer:", 324, 79);
    pdf.DrawString("Model:", 324, 103);

    pdf.SetFont("Helvetica", 9, false);
    pdf.DrawString(s.Id1, 115, 79);
    pdf.DrawString(date, 115, 103);
    pdf.DrawString(s.Manufacturer, 396, 79);
    pdf.DrawString(s.Model, 396, 103);
    const char* names[4] = {"x", "y", "u'", "v'"};
    const SpecimenQuantity values[4] = {&SpecimenValues::xc, &SpecimenValues::yc, &SpecimenValues::uprime, &SpecimenValues::vprime};
    for (int i = 0; i < 4; ++i) {
        pdf.DrawString(names[i], 360, 684 + 12 * i);
        if (HasValueOf(s, values[i]))
            pdf.DrawString(Format(values[i].Of(s), "0.0000"), 378, 684 + 12 * i);
    }

    pdf.SetForeColor(kTm30Black);
    pdf.DrawRect(450, 666, 117, 79, false);
    Centred(pdf, "CIE 13.3-1995", 508.5, 684);
    Centred(pdf, "(CRI)", 508.5, 696);
    pdf.DrawString("Ra", 462, 714);
    pdf.DrawString("R9", 462, 732);
    pdf.DrawString("R1-14", 511, 714);
    pdf.DrawString("R12", 511, 732);
    if (rated) {
        pdf.DrawString(Format(s.Derived().CRI8, "###"), 477, 714);
        pdf.DrawString(Format(s.Derived().CRIR[8], "-###"), 477, 732);
        pdf.DrawString(Format(s.Derived().CRI14, "###"), 540, 714);
        pdf.DrawString(Format(s.Derived().CRIR[11], "-###"), 540, 732);
    }
    if (!rated) {
        // Where the colour vector graphic stands for a rated light.
        pdf.SetFont("Helvetica", 9, true);
        Centred(pdf, kAnalysisUnavailable, 54 + 252 / 2.0, 241 + 252 / 2.0);
    }

    pdf.SetFont("Helvetica", 9, true);
    pdf.DrawString("Note:", 72, 684);
    pdf.SetFont("Helvetica", 9, false);
    double y = kNoteTop;
    for (const std::string& line : TM30NoteLines(pdf, s.Note)) {
        if (y > kNoteBottom) {
            Footer(pdf, version);
            pdf.NextPage();
            pdf.SetFont("Helvetica", 9, false);
            y = kContinuedTop;
        }
        pdf.DrawString(line, 108, y);
        y += 12;
    }
    Footer(pdf, version);
}
