/*
 * Plots a reference spectrum, alone or with a match, and writes numbers as text. Both plot
 * functions clear the graph, let SetReferenceAxis choose the axis from the reference's type and
 * pass its factor to SpectrumCurve. The match is drawn with the reference's factor, not one of its
 * own, so that the curves can be compared.
 */
#include "search/SearchDisplay.h"

#include "common/NumberFormat.h"
#include "graph/Graph2DCore.h"
#include "specimen/Specimen.h"
#include "common/ShownText.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr Color kSearchBlack{0, 0, 0};
constexpr Color kSearchRed{255, 0, 0};

// A maximum of 0.5 gives ticks every 0.05 and labels every 0.25. The test looks at the tenth, the
// tick step itself, because that can round to 0 for the tiniest positive maximum.
void SetEmissiveAxis(Graph2DCore& g, double maxVal, const char* label)
{
    // A dark or empty spectrum (MaxVal at or below 0, or its "none" value)
    // would give the graph a zero or negative tick step.
    const double m = std::isfinite(maxVal) && maxVal / 10 > 0 ? maxVal : 1.0;
    g.TickMarkLabelFormatV = "-0.0e-0";
    g.ScaleLabelV = label;
    g.SetScaleV("linear", 0, m, m / 2, m / 10);
}

} // namespace

double SetReferenceAxis(Graph2DCore& g, const Specimen& reference)
{
    const ValuesForReader reading(reference);
    switch (reference.Type) {
    case 0:
        SetEmissiveAxis(g, reference.Derived().MaxVal, "Emission, W/m^2");
        return 1;
    case 1:
        SetEmissiveAxis(g, reference.Derived().MaxVal, "Emission, W/(m^2 sr)");
        return 1;
    case 2:
        g.ScaleLabelV.clear();
        return 100;
    case 3:
    case 4:
        g.ScaleLabelV = reference.Type == SpectrumType::Reflective ? "Reflectance, %" : "Transmittance, %";
        g.SetScaleV("linear", 0, 100, 50, 10);
        g.TickMarkLabelFormatV = "0.0";
        return 100;
    default:
        // A type the record does not know: its values as stored, under no label.
        g.ScaleLabelV.clear();
        return 1;
    }
}

G2DGroup SpectrumCurve(const Specimen& s, double factor, Color colour)
{
    const ValuesForReader reading(s);
    G2DGroup group;
    G2DPoint point;
    point.Size = 2;
    const Spectrum1nm::Values grid = s.Data1nm.Read();
    // Bounded by the grid's own size too, so a shorter grid gives a shorter curve.
    for (std::size_t i = 0; i < Specimen::kGridSize && i < grid.size(); ++i) {
        // Index 0 is 380 nm and index 400 is 780 nm; with a factor of 100 a stored 0.45 is plotted
        // at 45.
        point.X = 380.0 + static_cast<double>(i);
        point.Y = grid[i] * factor;
        group.AddPoint(point);
    }
    group.LineWidth = 2;
    group.Connect = true;
    group.DrawWithGroupAttributes = true;
    group.FillColor = colour;
    group.LineColor = colour;
    group.Size = 2;
    group.OutlineOpacity = 0;
    group.Visible = true;
    group.Name = ShownPart(s.Id1);
    group.LegendMarkerSize = 10;
    return group;
}

void PlotReference(Graph2DCore& g, const Specimen& reference)
{
    g.DeleteAllGroups();
    const double factor = SetReferenceAxis(g, reference);
    const G2DGroup curve = SpectrumCurve(reference, factor, kSearchBlack);
    g.TitleFontBold = true;
    g.SetTitleFontSize(12);
    g.SetTitleSpacing(0.25);
    g.AddGroup(curve);
}

void PlotMatch(Graph2DCore& g, const Specimen& reference, const Specimen& match)
{
    g.DeleteAllGroups();
    const double factor = SetReferenceAxis(g, reference);
    g.Initialize();
    g.AddGroup(SpectrumCurve(reference, factor, kSearchBlack));
    g.AddGroup(SpectrumCurve(match, factor, kSearchRed));
}

std::string NumberText(double value)
{
    char buffer[40];
    // Larger numbers turn to exponent form: 12345678 becomes 1.234568e+07.
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = DecimalSeparator();
    return text;
}
