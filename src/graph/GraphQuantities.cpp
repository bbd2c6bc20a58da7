/*
 * Supplies the data behind a two-axis plot of specimens: a constant table of axis rows, the
 * reading of one quantity from a specimen, and groups of points built from such readings. The row
 * number ties it together, so the table's order, the two pointer arrays in SelectColorValues and
 * constants such as kx and kSpecimen must agree. NewGraphSetGroup reads both axes of each specimen
 * through SelectColorValues. The axis scale, the locus region and the pair renumbering are worked
 * out without reading a specimen.
 */
#include "graph/GraphQuantities.h"

#include "colour/ColorTables.h"
#include "colour/Conversions.h"
#include "specimen/Specimen.h"
#include "common/ShownText.h"

#include <algorithm>

namespace GraphQuantities {

// A row's position is its quantity number, so a row inserted or moved here shifts the numbers
// after it, and the k constants and SelectColorValues have to move with it. A row too few still
// compiles: the array's last entry would then have null labels and zero ranges.
const std::array<AxisQuantity, kCount>& Table()
{
    static const std::array<AxisQuantity, kCount> table = {{
        {"X", "X", "##0.0", 0, 100, 10, 0, 200},
        {"Y", "Y", "##0.0", 0, 100, 10, 0, 200},
        {"Z", "Z", "##0.0", 0, 100, 10, 0, 200},
        {"x", "x", "#.00", 0, 1, 0.1, 0, 1},
        {"y", "y", "#.00", 0, 1, 0.1, 0, 1},
        {"\u2211", "\u2211", "###.0", 0, 1000000, 10000, 0, 1000000},
        {"L*", "L*", "###.0", 0, 100, 10, 0, 100},
        {"a*", "a*", "-###.0", -200, 200, 50, -200, 200},
        {"b*", "b*", "-###.0", -200, 200, 50, -200, 200},
        {"C*(ab)", "C*(ab)", "###.0", 0, 150, 15, 0, 150},
        {"h(ab)", "h(ab)", "###.0", 0, 360, 45, 0, 360},
        {"u*", "u*", "-###.0", -200, 200, 20, -200, 200},
        {"v*", "v*", "-###.0", -200, 200, 20, -200, 200},
        {"C*(uv)", "C*(uv)", "###.0", 0, 250, 25, 0, 250},
        {"h(uv)", "h(uv)", "###.0", 0, 360, 45, 0, 360},
        {"s", "s", "#.00", 0, 2, 0.2, 0, 2},
        {"CIECAM02 J", "CIECAM02 J", "#.00", 0, 100, 10, 0, 100},
        {"CIECAM02 C", "CIECAM02 C", "#.00", 0, 150, 15, 0, 150},
        {"CIECAM02 h", "CIECAM02 h", "#.00", 0, 360, 45, 0, 360},
        {"CIECAM02 a", "CIECAM02 a(c)", "-#.00", -200, 200, 50, -200, 200},
        {"CIECAM02 b", "CIECAM02 b(c)", "-#.00", -200, 200, 50, -200, 200},
        {"nm", "nm", "-#0.0", -400, 780, 100, -400, 780},
        {"pe", "pe", "#.00", 0, 1, 0.1, 0, 1},
        {"u'", "u'", "#.00", 0, 1, 0.1, 0, 1},
        {"v'", "v'", "#.00", 0, 1, 0.1, 0, 1},
        {"R", "R", "###", 0, 255, 16, 0, 255},
        {"G", "G", "###", 0, 255, 16, 0, 255},
        {"B", "B", "###", 0, 255, 16, 0, 255},
        {"Photo.", "Lux", "#0.0", 0, 20000, 200, 0, 20000},
        {"CCT", "CCT", "#.0", 2000, 25000, 1000, 2000, 25000},
        {"V", "Status V", "#.00", 0, 4, 0.5, 0, 4},
        {"ISO1", "ISO1", "#.00", 0, 4, 0.5, 0, 4},
        {"ISO2", "ISO2", "#.00", 0, 4, 0.5, 0, 4},
        {"A:R/C", "Status A: R/C", "#.00", 0, 4, 0.5, 0, 4},
        {"A:G/M", "Status A: G/M", "#.00", 0, 4, 0.5, 0, 4},
        {"A:B/Y", "Status A: B/Y", "#.00", 0, 4, 0.5, 0, 4},
        {"E:R/C", "Status E: R/C", "#.00", 0, 4, 0.5, 0, 4},
        {"E:G/M", "Status E: G/M", "#.00", 0, 4, 0.5, 0, 4},
        {"E:B/Y", "Status E: B/Y", "#.00", 0, 4, 0.5, 0, 4},
        {"I:R/C", "Status I: R/C", "#.00", 0, 4, 0.5, 0, 4},
        {"I:G/M", "Status I: G/M", "#.00", 0, 4, 0.5, 0, 4},
        {"I:B/Y", "Status I: B/Y", "#.00", 0, 4, 0.5, 0, 4},
        {"M:R/C", "Status M: R/C", "#.00", 0, 4, 0.5, 0, 4},
        {"M:G/M", "Status M: G/M", "#.00", 0, 4, 0.5, 0, 4},
        {"M:B/Y", "Status M: B/Y", "#.00", 0, 4, 0.5, 0, 4},
        {"T:R/C", "Status T: R/C", "#.00", 0, 4, 0.5, 0, 4},
        {"T:G/M", "Status T: G/M", "#.00", 0, 4, 0.5, 0, 4},
        {"T:B/Y", "Status T: B/Y", "#.00", 0, 4, 0.5, 0, 4},
        {"Specimen", "Specimen", "", 1, 2, 1, 1, 2},
    }};
    return table;
}

} // namespace GraphQuantities

// The number falls into three bands: 0 to 24 index the first array, 25 to 27 take a channel of the
// display colour, and 28 to 47 index the second array less 28. For example, 30 reads densities[2],
// the Vdens value, matching table row 30, "V". Callers must initialise `value`, since a number
// outside the bands writes nothing.
void SelectColorValues(const Specimen& s, int64_t q, double& value)
{
    // Named, so that it lives until the function returns and spans the reads below; an unnamed
    // temporary would end on this line.
    const ValuesForReader reading(s);
    using M = SpecimenQuantity;
    static constexpr M numeric[] = {
        &Specimen::Xt,      &Specimen::Yt,     &Specimen::Zt,      &SpecimenValues::xc,      &SpecimenValues::yc,
        &SpecimenValues::SumSpectrum, &SpecimenValues::Lstar, &SpecimenValues::astar, &SpecimenValues::bstar,   &SpecimenValues::Cstarab,
        &SpecimenValues::hab,     &SpecimenValues::ustar,  &SpecimenValues::vstar,   &SpecimenValues::Cstaruv, &SpecimenValues::huv,
        &SpecimenValues::suv,     &SpecimenValues::JCAM02, &SpecimenValues::CCAM02,  &SpecimenValues::HCAM02,  &SpecimenValues::aCAM02,
        &SpecimenValues::bCAM02,  &SpecimenValues::domwave, &SpecimenValues::pe,     &SpecimenValues::uprime,  &SpecimenValues::vprime,
    };
    static constexpr M densities[] = {
        &SpecimenValues::Photometric, &SpecimenValues::CCT,    &SpecimenValues::Vdens,  &SpecimenValues::ISO1dens, &SpecimenValues::ISO2dens,
        &SpecimenValues::AdensR,      &SpecimenValues::AdensG, &SpecimenValues::AdensB, &SpecimenValues::EdensR,   &SpecimenValues::EdensG,
        &SpecimenValues::EdensB,      &SpecimenValues::IdensR, &SpecimenValues::IdensG, &SpecimenValues::IdensB,   &SpecimenValues::MdensR,
        &SpecimenValues::MdensG,      &SpecimenValues::MdensB, &SpecimenValues::TdensR, &SpecimenValues::TdensG,   &SpecimenValues::TdensB,
    };
    // Ties the array lengths to the literal bounds below: 24 is the last index of 25 entries, and
    // 47 - 28 = 19 the last of 20. It checks the counts only; the order must be kept by hand.
    static_assert(std::size(numeric) == 25 && std::size(densities) == 20);
    if (q >= 0 && q <= 24)
        value = numeric[q].Of(s);
    else if (q == 25)
        value = s.DisplayColor().r;
    else if (q == 26)
        value = s.DisplayColor().g;
    else if (q == 27)
        value = s.DisplayColor().b;
    else if (q >= 28 && q <= 47)
        value = densities[q - 28].Of(s);
}

// Sets of 3 and 12 specimens with maxShown 5 give limits 0 to 11 and a shown range 0 to 5, which
// is six positions.
SpecimenScale SpecimenAxisScale(const std::vector<std::size_t>& setSizes, int64_t maxShown)
{
    // Stays 0 when there are no sets. The 1 is taken off below in double, so 0 becomes -1 and is
    // raised to 1, where unsigned arithmetic would wrap to a huge number.
    std::size_t largest = 0;
    for (std::size_t n : setSizes)
        largest = std::max(largest, n);
    // One or no specimen would give a scale of no width: keep one step.
    const double last = std::max<double>(static_cast<double>(largest) - 1, 1);
    SpecimenScale s;
    s.LimitMin = 0;
    s.LimitMax = last;
    s.Min = 0;
    // A maxShown of zero or less counts as 1, and a set shorter than maxShown shows its whole
    // length.
    s.Max = std::min(last, static_cast<double>(std::max<int64_t>(maxShown, 1)));
    return s;
}

// The attributes are filled in before the axes are checked, so an unsupported pair or type still
// returns a visible group with its name and colours, only without points.
G2DGroup LocusRegion(int64_t horizontal, int64_t vertical, int64_t locusType, Color color, int64_t lineWidth)
{
    using namespace GraphQuantities;
    G2DGroup g;
    g.LineColor = color;
    g.FillColor = color;
    g.LineWidth = static_cast<double>(lineWidth);
    g.Connect = true;
    g.JoinEnds = true;
    g.OutlineWidth = 0;
    g.DrawWithGroupAttributes = true;
    g.Name = "locus";
    g.Visible = true;
    const bool xy = (horizontal == kx && vertical == ky) || (horizontal == ky && vertical == kx);
    const bool uv = (horizontal == kuprime && vertical == kvprime) || (horizontal == kvprime && vertical == kuprime);
    if ((!xy && !uv) || (locusType != 0 && locusType != 1))
        return g;
    const std::vector<double>& lx = locusType == 0 ? ColorModule::gslx31 : ColorModule::gslx64;
    const std::vector<double>& ly = locusType == 0 ? ColorModule::gsly31 : ColorModule::gsly64;
    // Testing the horizontal axis alone is enough here, as the check above has already made sure
    // that the vertical one is its partner.
    const bool swapped = horizontal == ky || horizontal == kvprime;
    G2DPoint p;
    // Stops at the shorter of the two tables, so neither is read past its end.
    for (std::size_t i = 0; i < lx.size() && i < ly.size(); ++i) {
        double a = lx[i], b = ly[i];
        // The tables hold x and y. Converting comes before the swap, so one swap serves both kinds
        // of axis pair.
        if (uv) {
            double u = 0, v = 0;
            ColorModule::xytouv(a, b, u, v);
            a = u;
            b = v;
        }
        p.X = swapped ? b : a;
        p.Y = swapped ? a : b;
        g.AddPoint(p);
    }
    return g;
}

// With sets 1 and 4 deleted, partner 5 has two deleted sets before it and becomes 3, partner 4
// gives -1 and partner 0 stays 0. The list may be in any order, but each index must appear once,
// as each entry below the partner lowers the result by one.
int64_t RenumberedPairGroup(int64_t pairGroup, const std::vector<int64_t>& deleted)
{
    // A negative number, such as the -1 returned for a lost partner, stays as it is through later
    // deletions.
    if (pairGroup < 0)
        return pairGroup;
    int64_t before = 0;
    for (int64_t d : deleted) {
        if (d == pairGroup)
            return -1;
        if (d < pairGroup)
            ++before;
    }
    return pairGroup - before;
}

// The specimen pointers must not be null, as each is dereferenced. An empty list gives a group
// with its attributes and no points.
G2DGroup NewGraphSetGroup(const std::string& name, const std::vector<std::shared_ptr<Specimen>>& specimens,
                          int64_t horizontal, int64_t vertical, const GraphSetOptions& o)
{
    const ValuesForReader reading(specimens);
    G2DGroup g;
    g.Name = name;
    g.Size = o.Size;
    g.Visible = true;
    g.FillColor = o.FillColor;
    g.LineWidth = o.LineWidth;
    g.ArrowLength = o.ArrowLength;
    g.ArrowWidth = o.ArrowWidth;
    g.Connect = o.Connect;
    g.JoinEnds = o.JoinEnds;
    g.PairLineColor = o.PairLineColor;
    g.Pair = o.Pair;
    g.DrawWithGroupAttributes = o.DrawWithGroupAttributes;
    // Values carry over from one specimen to the next, as the quantities
    // that read nothing leave them.
    double x = 0, y = 0;
    G2DPoint p;
    for (std::size_t j = 0; j < specimens.size(); ++j) {
        const Specimen& s = *specimens[j];
        SelectColorValues(s, horizontal, x);
        SelectColorValues(s, vertical, y);
        p.Visible = true;
        // On a "Specimen" axis the zero-based index replaces the value read, so the third specimen
        // lies at 2.
        p.X = horizontal == GraphQuantities::kSpecimen ? static_cast<double>(j) : x;
        p.Y = vertical == GraphQuantities::kSpecimen ? static_cast<double>(j) : y;
        p.Size = g.Size;
        p.FillColor = s.DisplayColor();
        p.OutlineColor = o.PointOutline;
        p.Name = ShownPart(s.Id1);
        g.AddPoint(p);
    }
    return g;
}
