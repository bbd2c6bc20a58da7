/*
 * Turns the record of one light source into label texts and into the points, lines and notes of
 * six graphs. SetUpLightingGraph gives a graph its fixed frame, and the Draw functions then
 * replace the content inside that frame for each source. A function that takes a record opens a
 * ValuesForReader before it reads the first value and holds it until it returns. The Draw
 * functions only fill the graph and mark it for redrawing, so the caller has to refresh it
 * afterwards.
 */
#include "lighting/LightingDisplay.h"

#include "collection/ColorValues.h"
#include "colour/ColorTables.h"
#include "common/NumberFormat.h"
#include "graph/Graph2DCore.h"
#include "specimen/Specimen.h"
#include "common/ShownText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Color kBlack{0, 0, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kGrey{166, 166, 166};
constexpr double kPi = std::numbers::pi;

// j counts the hue bins from 0, so bin 1 has the colour at index 0. The table values are cut to
// whole numbers, not rounded.
Color BinColor(std::size_t j)
{
    return Color::RGB(static_cast<int>(ColorModule::gtm30binR[j]), static_cast<int>(ColorModule::gtm30binG[j]),
                      static_cast<int>(ColorModule::gtm30binB[j]));
}

// Sets a flag and paints nothing, so it may be called before the last notes are added, as
// DrawColorVectorGraphic does.
void Redraw(Graph2DCore& g) { g.NeedsRedrawing = true; }

// A note point: text at (x, y) with its alignment, weight, size and colour.
G2DPoint Note(const std::string& text, double x, double y, int64_t hAlign, bool bold, double size, Color colour)
{
    G2DPoint p;
    p.TextString = text;
    p.X = x;
    p.Y = y;
    p.HAlign = hAlign;
    p.TextBold = bold;
    p.Size = size;
    p.FillColor = colour;
    return p;
}

// One spectrum of the spectral power graph: 401 joined points from 380 nm.
G2DGroup SpectrumSeries(const TMSpectrum::Values& values, double f, const std::string& pointName, const char* name,
                        Color colour, double width, double legendMarker)
{
    G2DGroup group;
    G2DPoint p;
    p.Name = pointName;
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i) {
        // One point per nanometre: index 0 is 380 nm and index 400 is 780 nm, the two ends of the
        // Source frame's horizontal scale.
        p.X = 380.0 + static_cast<double>(i);
        p.Y = values[i] * f;
        group.AddPoint(p);
    }
    group.Name = name;
    group.LineColor = colour;
    group.FillColor = colour;
    group.LineWidth = width;
    group.Size = width;
    group.LegendMarkerSize = legendMarker;
    group.OutlineOpacity = 0;
    group.Connect = true;
    group.DrawWithGroupAttributes = true;
    return group;
}

} // namespace

LightingLabels LightingLabelTexts(const Specimen& s)
{
    const ValuesForReader reading(s);
    // A light dropped from a collection may have no tristimulus values, and so
    // none of these: such a label stays empty; so does a chromaticity of no light.
    const auto text = [](double v, const char* mask) { return std::isfinite(v) ? Format(v, mask) : std::string(); };
    // HasValueOf is asked first, so a missing chromaticity gives an empty label instead of a
    // formatted zero.
    const auto chromatic = [&](SpecimenQuantity field) {
        return HasValueOf(s, field) ? Format(field.Of(s), "0.0000") : std::string();
    };
    LightingLabels l;
    // Also a CCT that is not a number counts as out of range.
    l.OutOfRange = !(s.Derived().CCT > 0);
    l.x = chromatic(&SpecimenValues::xc);
    l.y = chromatic(&SpecimenValues::yc);
    l.uprime = chromatic(&SpecimenValues::uprime);
    l.vprime = chromatic(&SpecimenValues::vprime);
    l.Note = s.Note;
    l.Ra = text(s.Derived().CRI8, "###");
    l.R114 = text(s.Derived().CRI14, "###");
    // CRIR counts from 0, so R9 is element 8 and R12 is element 11. These special indices can fall
    // below zero for a poor light, hence the sign in their masks.
    l.R9 = text(s.Derived().CRIR[8], "-###");
    l.R12 = text(s.Derived().CRIR[11], "-###");
    return l;
}

// Takes one row of a table by the numeric value of the enumerator. The rows must therefore stand
// in the order Source, CV, LCS, LHS, LCF, CSF, and a new graph needs its row at the same position
// as its enumerator.
void SetUpLightingGraph(Graph2DCore& g, LightingGraph which)
{
    struct Frame {
        double rect[4];
        double spacing;
        double labelSize;
        // The limits and the scale are separate settings and may differ: the hue-bin graphs have
        // limits of 0 to 16 but a scale of 0 to 15, because their sixteen bars stand at 0 to 15.
        double limH[2], limV[2];
        const char* typeH;
        double scaleH[4];
        double scaleV[4];
        const char* labelH;
        const char* labelV;
        double tickSize; // 0: the control's defaults
        const char* formatH;
        const char* formatV;
    };
    static const Frame frames[] = {
        {{0.7, 0.55, 6, 1.7}, 0.04, 10, {380, 780}, {0, 100}, "linear", {380, 780, 50, 10}, {0, 100, 25, 25},
         "Wavelength (nm)", "Radiant Power", 10, "0", "-0"},
        {{0.7, 0.7, 6, 6}, 0.04, 10, {-1.5, 1.5}, {-1.5, 1.5}, "linear", {-1.5, 1.5, 0.5, 0.5}, {-1.5, 1.5, 0.5, 0.5},
         "", "", 0, "", ""},
        {{0.7, 0.55, 6, 1.7}, 0.04, 10, {0, 16}, {-0.4, 0.4}, "bar", {0, 15, 1, 1}, {-0.4, 0.4, 0.1, 0.1},
         "Hue Angle Bin", "Local Chroma Shift (Rcs)", 10, "0", "-0%"},
        {{0.7, 0.55, 6, 1.7}, 0.04, 10, {0, 16}, {-0.5, 0.5}, "bar", {0, 15, 1, 1}, {-0.5, 0.5, 0.1, 0.1},
         "Hue Angle Bin", "Local Hue Shift (Rhs)", 10, "0", "-0.0"},
        {{0.7, 0.55, 6, 1.73}, 0.03, 10, {0, 16}, {0, 107}, "bar", {0, 15, 1, 1}, {0, 107, 10, 10},
         "Hue Angle Bin", "Local Color Fidelity (Rf)", 10, "0", "0"},
        {{0.7, 0.55, 6, 1}, 0.02, 8, {0, 98}, {0, 100}, "bar", {0, 98, 5, 1}, {0, 100, 10, 10}, "",
         "Color Sample Fidelity (Rf)", 6, "0", "0"},
    };
    const Frame& f = frames[static_cast<int>(which)];
    g.MagEnabledH = false;
    g.MagEnabLEDV = false;
    g.SetDataRectangle(f.rect[0], f.rect[1], f.rect[2], f.rect[3]);
    g.SetDataRectSpacing(f.spacing);
    g.SetScaleLabelSpacingH(0.45);
    g.SetScaleLabelSpacingV(0.5);
    g.SetScaleLabelFontSize(f.labelSize);
    g.SetScaleLimitsH(f.limH[0], f.limH[1]);
    g.SetScaleLimitsV(f.limV[0], f.limV[1]);
    g.SetScaleH(f.typeH, f.scaleH[0], f.scaleH[1], f.scaleH[2], f.scaleH[3]);
    g.SetScaleV("linear", f.scaleV[0], f.scaleV[1], f.scaleV[2], f.scaleV[3]);
    g.ScaleLabelH = f.labelH;
    g.ScaleLabelV = f.labelV;
    // The colour vector graphic has tick size 0, so its empty masks are not passed on to the
    // graph.
    if (f.tickSize > 0) {
        g.SetTickMarkLabelFontSize(f.tickSize);
        g.TickMarkLabelFormatH = f.formatH;
        g.TickMarkLabelFormatV = f.formatV;
    }
    if (which == LightingGraph::CSF) {
        g.SetTickMarkSizeMinor(0.03);
        g.SetTickMarkSizeMajor(0.06);
        g.ShowAxes = false;
    }
    g.ShowGridH = false;
    g.ShowGridV = false;
    if (which == LightingGraph::CSF)
        g.ShowLegend = false;
    if (which == LightingGraph::Source) {
        g.SetTitleSpacing(0.15);
        g.SetTitleFontSize(12);
    }
    g.ShowMagnification = false;
}

// Both spectra are drawn with one common factor, so their heights can still be compared with each
// other.
void DrawSpectralPower(Graph2DCore& g, const Specimen& s)
{
    const ValuesForReader reading(s);
    g.DeleteAllGroups();
    // A record without TM-30 results holds two zero spectra: they are drawn
    // flat at 0 rather than scaled by 100 / 0.
    const double top = std::max(s.Derived().TMSPDRefMax, s.Derived().TMSPDTstMax);
    // The higher of the two peaks is brought to 100, the top of the frame. With maxima of 0.8 and
    // 1.25 the factor is 80, and the peaks stand at 64 and 100.
    const double f = top > 0 ? 100.0 / top : 0.0;

    g.AddGroup(SpectrumSeries(s.Derived().TMSPDRef.Read(), f, std::string(), "Reference", kBlack, 1, 0));
    g.AddGroup(SpectrumSeries(s.Derived().TMSPDTst.Read(), f, std::string(ShownPart(s.Id1)), "Test", kRed, 2, 1));
    g.ShowLegend = true;
    g.ScaleLineRectFillColor = kWhite;
    g.ShowBackgroundImage = false;
    Redraw(g);
}

// Builds the graphic from the bin numbers, the spokes between the bins, the reference and test
// outlines joined by arrows, and the four corner figures with their captions. Groups and notes are
// both cleared first, since otherwise those of the previous source would remain under the new
// ones.
void DrawColorVectorGraphic(Graph2DCore& g, const Specimen& s)
{
    const ValuesForReader reading(s);
    g.DeleteAllGroups();
    g.DeleteAllNotes();

    G2DGroup numbers, inner, outer;
    G2DPoint p;
    p.FillColor = kGrey;
    p.Size = 12;
    for (int j = 0; j < 16; ++j) {
        // a is the middle of a bin and b its upper border. For j = 0 they are 11.25 and 22.5
        // degrees, so the number 1 stands in the middle of the first bin; for j = 15 the border is
        // 360 degrees and closes the circle.
        const double a = (11.25 + 22.5 * j) * kPi / 180.0;
        const double b = (22.5 + 22.5 * j) * kPi / 180.0;
        p.X = 1.4 * std::cos(a);
        p.Y = 1.4 * std::sin(a);
        p.TextString = Format(j + 1, "##");
        numbers.AddPoint(p);
        G2DPoint end;
        // A spoke starts at radius 0.02 and ends at 1.4. Point j of inner and point j of outer lie
        // at the same angle, so each pair gives a straight radial line.
        end.X = 0.02 * std::cos(b);
        end.Y = 0.02 * std::sin(b);
        inner.AddPoint(end);
        end.X = 1.4 * std::cos(b);
        end.Y = 1.4 * std::sin(b);
        outer.AddPoint(end);
    }
    // The numbers go in as a note and not as a group, so they do not shift the group positions
    // used by PairGroup below.
    g.AddNote(numbers);

    inner.DrawWithGroupAttributes = true;
    inner.Pair = true;
    // PairGroup follows the order of the AddGroup calls, counted from 0: inner 0, outer 1, ref 2,
    // tst 3. So inner is paired with 1 and ref with 3. Adding a group earlier or changing the
    // order would join the wrong points.
    inner.PairGroup = 1;
    inner.PairLineColor = kGrey;
    inner.FillColor = kGrey;
    inner.OutlineColor = kGrey;
    inner.Size = 0.01;
    outer.DrawWithGroupAttributes = true;
    outer.OutlineColor = kGrey;
    outer.Size = 0.01;
    g.AddGroup(inner);
    g.AddGroup(outer);

    G2DGroup ref, tst;
    // ref and tst get their points in the same bin order, which makes each arrow run from a bin's
    // reference point to the test point of the same bin.
    for (std::size_t j = 0; j < Specimen::kTMBins; ++j) {
        G2DPoint v;
        v.X = s.Derived().TMxref[j];
        v.Y = s.Derived().TMyref[j];
        ref.AddPoint(v);
        v.X = s.Derived().TMxtst[j];
        v.Y = s.Derived().TMytst[j];
        tst.AddPoint(v);
    }
    ref.Connect = true;
    // Joins the last bin to the first, so that the outline is closed.
    ref.JoinEnds = true;
    tst.Connect = true;
    tst.JoinEnds = true;
    tst.LineColor = kRed;
    tst.LineWidth = 1.5;
    ref.Pair = true;
    ref.PairGroup = 3;
    ref.Arrows = true;
    ref.ArrowLength = 7;
    ref.ArrowWidth = 7;
    g.AddGroup(ref);
    g.AddGroup(tst);
    Redraw(g);

    // The same test as for the OutOfRange label, so the graphic shows OOR for the sources that the
    // window marks as out of range.
    const bool inRange = s.Derived().CCT > 0;
    G2DGroup values;
    values.AddPoint(Note(Format(s.Derived().TMRf, "###"), -1.45, 1.45, 0, true, 14, kBlack));
    values.AddPoint(Note(inRange ? Format(s.Derived().CCT, "#####") : "OOR", -1.45, -1.35, 0, true, 14, kBlack));
    values.AddPoint(Note(Format(s.Derived().TMRg, "###"), 1.45, 1.45, 4, true, 14, kBlack));
    // Duv carries a sign: it is negative for a chromaticity below the Planckian locus.
    values.AddPoint(Note(Format(s.Derived().duv, "-0.####"), 1.45, -1.35, 4, true, 14, kBlack));
    g.AddNote(values);

    G2DGroup captions;
    captions.AddPoint(Note("Rf", -1.45, 1.35, 0, false, 10, kBlack));
    captions.AddPoint(Note("CCT", -1.45, -1.25, 0, false, 10, kBlack));
    captions.AddPoint(Note("Rg", 1.45, 1.35, 4, false, 10, kBlack));
    captions.AddPoint(Note("Duv", 1.45, -1.25, 4, false, 10, kBlack));
    g.AddNote(captions);
}

void DrawSampleFidelity(Graph2DCore& g, const Specimen& s)
{
    const ValuesForReader reading(s);
    g.DeleteAllGroups();
    g.DeleteAllNotes();
    G2DGroup samples;
    G2DPoint p;
    for (std::size_t i = 0; i < Specimen::kTMSamples; ++i) {
        p.X = static_cast<double>(i);
        // The fidelity's rescaling gives a sample rendered as under its
        // reference 100.00045: its bar ends at the top of the scale, not above it.
        p.Y = std::min(s.Derived().TMRfces[i], 100.0);
        // Sample numbers count from 1 and have at least two digits: index 0 is CES01 and index 11
        // is CES12.
        p.Name = "CES" + Format(static_cast<double>(i + 1), "0#");
        const Color c = Color::RGB(static_cast<int>(ColorModule::gtcr[i]), static_cast<int>(ColorModule::gtcg[i]),
                                   static_cast<int>(ColorModule::gtcb[i]));
        p.FillColor = c;
        p.OutlineColor = c;
        p.OutlineWidth = 3.75;
        p.OutlineOpacity = 100;
        samples.AddPoint(p);
    }
    // Each bar has the colour of its own sample, so the group's common attributes must stay off.
    samples.DrawWithGroupAttributes = false;
    g.AddGroup(samples);
    Redraw(g);
}

// Draws one bar and one value label per hue bin. The three graphs differ in the array they read
// and in how the label is written and placed.
void DrawHueBinGraph(Graph2DCore& g, LightingGraph which, const Specimen& s)
{
    const ValuesForReader reading(s);
    // A choice other than LCS or LHS reads the fidelity values. The reference points into the
    // record, so nothing is copied.
    const SampleArray<Specimen::kTMBins>& values =
        which == LightingGraph::LCS ? s.Derived().TMrcs : which == LightingGraph::LHS ? s.Derived().TMrhs : s.Derived().TMlcf;
    g.DeleteAllGroups();
    g.DeleteAllNotes();
    G2DGroup bars, labels;
    G2DPoint bar, label;
    for (std::size_t i = 0; i < Specimen::kTMBins; ++i) {
        const double v = values[i];
        bar.X = static_cast<double>(i);
        bar.Y = v;
        bar.Name = Format(static_cast<double>(i + 1), "#");
        bar.FillColor = BinColor(i);
        bar.OutlineColor = BinColor(i);
        bar.OutlineWidth = 8;
        bar.OutlineOpacity = 100;
        bars.AddPoint(bar);

        label.X = static_cast<double>(i);
        // Fidelity bars rise from 0, so the label is upright above the bar and its mask needs no
        // sign.
        if (which == LightingGraph::LCF) {
            label.Y = v + 0.03;
            label.TextString = Format(v, "##");
            label.HAlign = 2;
            label.VAlign = 5;
        } else {
            // Past the end of the bar, running away from it.
            label.Y = v >= 0 ? v + 0.03 : v - 0.03;
            label.HAlign = v >= 0 ? 0 : 4;
            // The chroma shift is stored as a fraction and shown in percent: -0.123 gives the text
            // -12% at height -0.153. A hue shift of 0.08 stays as it is and stands at 0.11.
            label.TextString =
                which == LightingGraph::LCS ? Format(v * 100, "-##") + "%" : Format(v, "-0.##");
            // The rotation is given in radians: 270 degrees are about 4.71.
            label.TextRotation = 270 * kPi / 180;
            label.VAlign = 2;
        }
        label.Size = 9;
        labels.AddPoint(label);
    }
    bars.DrawWithGroupAttributes = false;
    g.AddGroup(bars);
    labels.DrawWithGroupAttributes = false;
    g.AddNote(labels);
    Redraw(g);
}
