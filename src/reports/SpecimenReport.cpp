/*
 * Draws specimens into a PDF document, each starting on a page of its own. AddSpecimen runs
 * header, blocks, heading, groups and footer in that order and hands a content line from step to
 * step. Content lines count on from the specimen's first page as if it had no end; Place turns
 * them into page positions and opens another page when one lies too low, moving shift_. Place
 * never goes back a page, so lines must reach it in order down the page.
 */
#include "reports/SpecimenReport.h"

#include "collection/ColorValues.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "formats/TextExport.h"
#include "reports/ReportText.h"
#include "specimen/Specimen.h"
#include "specimen/StatusDensities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr Color kReportBlack{0, 0, 0};
constexpr const char* kFont = "Helvetica";
constexpr int64_t kFooterLine = 756;
// The lowest baseline whose descenders stay clear of the footer's capitals.
constexpr int64_t kLastLine = 744;
// Where content continued from the page before starts.
constexpr int64_t kReportContinuedTop = 72;
constexpr double kLogoRoomWidth = 468;  // between the side margins
constexpr double kLogoRoomHeight = 144;

int64_t Trunc(double v) { return static_cast<int64_t>(std::trunc(v)); }

// Zero, negative, infinite or NaN resolutions would spoil the divisions in ReportLogoSize; at 72
// one pixel is one point.
double Resolution(double ppi) { return std::isfinite(ppi) && ppi > 0 ? ppi : 72.0; }

} // namespace

void ReportLogoSize(const ReportLogo& logo, int64_t& width, int64_t& height)
{
    // 1200 by 300 pixels at 150 ppi make 576 by 144 points; the width asks for a scale of 468 /
    // 576 = 0.8125, which gives 468 by 117. The 1.0 in the minimum keeps a small logo from being
    // enlarged.
    const double w = logo.Picture.Width * 72.0 / Resolution(logo.HorizontalResolution);
    const double h = logo.Picture.Height * 72.0 / Resolution(logo.VerticalResolution);
    const double scale = std::min({1.0, kLogoRoomWidth / w, kLogoRoomHeight / h});
    width = Trunc(w * scale);
    height = Trunc(h * scale);
}

// The settings are taken over, but their Logo is a bare pointer, so the logo must outlive the
// report as well.
SpecimenReport::SpecimenReport(PdfDocument& pdf, const DisplayItems& flags, SpecimenReportSettings settings)
    : pdf_(pdf), flags_(flags), settings_(std::move(settings)), groups_(NewDisplayItemList())
{
    // Apex at the origin, base 8 points wide 8 points below it.
    triangle_.Points = {{0, 0}, {4, 8}, {-4, 8}};
    triangle_.Outline = kReportBlack;
    triangle_.Fill = Color{255, 255, 0};
}

// Size and weight are remembered because Bold reuses the size and Place brings the weight back
// after a page change.
void SpecimenReport::SetText(double size, bool bold)
{
    size_ = size;
    bold_ = bold;
    pdf_.SetFont(kFont, size, bold);
}

int64_t SpecimenReport::Place(int64_t line)
{
    int64_t y = line - shift_;
    if (y > kLastLine) {
        // Read before Footer, which sets the regular weight and so overwrites bold_. The size
        // needs no saving, since the content placed this way is 9 points throughout.
        const bool bold = bold_;
        Footer();
        pdf_.NextPage();
        shift_ = line - kReportContinuedTop;
        y = kReportContinuedTop;
        SetText(9, bold);
    }
    return y;
}

void SpecimenReport::AddSpecimen(const Specimen& s, const PdfPicture& graph)
{
    const ValuesForReader reading(s);
    // The first specimen goes onto the page the document is already on.
    if (started_)
        pdf_.NextPage();
    started_ = true;
    shift_ = 0;

    const int64_t top = Header(s, graph);
    int64_t line = Blocks(s, top);
    Heading(line);

    // Stays -1 when no group is shown, and the loop then draws none. The loop ends at this index,
    // not at the size of groups_.
    int64_t last = -1;
    CopyDisplayItemsIntoList(s.Type, flags_, groups_, last);
    // Group moves the line itself, so a group that draws nothing leaves no gap.
    line += 18;
    for (int64_t i = 0; i <= last; ++i)
        Group(groups_[static_cast<std::size_t>(i)], s, line);
    Footer();
}

// L, the logo's printed height or 0 without one, pushes everything below it down: a logo 117 high
// puts the title at 189, the graph at 207 and the swatch at 229. Nothing here goes through Place,
// as the header always fits its page.
int64_t SpecimenReport::Header(const Specimen& s, const PdfPicture& graph)
{
    int64_t L = 0;
    if (settings_.Logo) {
        int64_t width = 0;
        ReportLogoSize(*settings_.Logo, width, L);
        pdf_.DrawPicture(settings_.Logo->Picture, 72, 36, static_cast<double>(width), static_cast<double>(L));
    }

    // Set before the title is measured, because its width in this font decides where it starts.
    SetText(14, true);
    pdf_.SetForeColor(kReportBlack);
    const std::string title = CleanText(s.Id1);
    pdf_.DrawString(title, static_cast<double>(Trunc(pdf_.PageWidth() / 2.0 - pdf_.StringWidth(title) / 2.0)),
                    static_cast<double>(72 + L));

    pdf_.DrawPicture(graph, 72, static_cast<double>(90 + L), 396, 162);

    const int64_t swatchTop = 112 + L;
    // The swatch takes the fore colour, so black has to be set again before any text follows.
    pdf_.SetForeColor(s.DisplayColor());
    pdf_.DrawRoundRect(477, static_cast<double>(swatchTop), 90, 126, 16, 16, true);

    SetText(9, true);
    pdf_.SetForeColor(kReportBlack);
    return swatchTop;
}

int64_t SpecimenReport::Blocks(const Specimen& s, int64_t top)
{
    // The logo is at most 144 points high, so both blocks end above the
    // footer; only their notes can run on.
    const int64_t Y0 = top + 180;
    // Labels and values are drawn in two passes, so the weight changes once per pass and not per
    // row. The rows need no Place: Y0 is at most 112 + 144 + 180 = 436, which puts the eleventh
    // row at 556.
    auto column = [&](int64_t labelX, int64_t valueX, const std::vector<std::pair<const char*, std::string>>& rows) {
        Bold(true);
        for (std::size_t i = 0; i < rows.size(); ++i)
            pdf_.DrawString(rows[i].first, static_cast<double>(labelX), static_cast<double>(Y0 + 12 * static_cast<int64_t>(i)));
        Bold(false);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].second.empty())
                pdf_.DrawString(CleanText(rows[i].second), static_cast<double>(valueX),
                                static_cast<double>(Y0 + 12 * static_cast<int64_t>(i)));
    };
    // The notes' rows carry no value: the notes are wrapped below.
    column(72, 151, {{"Identifier 2:", s.Id2},
                     {"Identifier 3:", s.Id3},
                     {"Material:", s.Material},
                     {"Manufacturer:", s.Manufacturer},
                     {"Model:", s.Model},
                     {"Production Date:", s.ProductionDate},
                     {"Serial Number:", s.SerialNumber},
                     {"Originator:", s.Originator},
                     {"Creation Date:", s.AcquireDate},
                     {"Surface:", s.Surface},
                     {"Note:", ""}});
    column(360, 439, {{"Instrument:", s.Instrument},
                      {"Serial Number:", s.InstrSerNum},
                      {"Geometry:", s.Geometry},
                      {"Instr. Illum.:", s.InstrIlluminant},
                      {"Aperture:", s.Aperture},
                      {"Filter:", s.Filter},
                      {"Backing:", s.Backing},
                      {"Meas./Specimen:", std::to_string(s.NMeasurements)},
                      {"Measurement Note:", ""}});

    // Both notes in the order of their lines down the page, so that a note
    // that runs on takes the other's later lines along to the next page.
    struct NoteLine {
        int64_t Line;
        int64_t X;
        std::string Text;
    };
    std::vector<NoteLine> lines;
    // Both notes are measured in the 9 point regular font that the last column call left set, the
    // same one they are drawn in.
    const std::vector<std::string> description = WrapNote(pdf_, s.Note, 151);
    const std::vector<std::string> measurement = WrapNote(pdf_, s.AcquireNote, 101);
    // 120 is the row of the "Note:" label (12 * 10) and 96 below that of "Measurement Note:" (12 *
    // 8). A row added above either label must change its offset too.
    for (std::size_t i = 0; i < description.size(); ++i)
        lines.push_back({Y0 + 120 + 12 * static_cast<int64_t>(i), 151, description[i]});
    for (std::size_t i = 0; i < measurement.size(); ++i)
        lines.push_back({Y0 + 96 + 12 * static_cast<int64_t>(i), 439, measurement[i]});
    // The notes can share a line: the first of the description and the third of the measurement
    // both lie at Y0 + 120. If one of them opens a page, the other gets the same position there,
    // because shift_ has already moved.
    std::stable_sort(lines.begin(), lines.end(), [](const NoteLine& a, const NoteLine& b) { return a.Line < b.Line; });
    for (const NoteLine& l : lines)
        pdf_.DrawString(l.Text, static_cast<double>(l.X), static_cast<double>(Place(l.Line)));

    // Below the longer note: a long description note would run into the groups.
    const std::size_t longer = std::max(description.size(), measurement.size());
    // WrapNote returns at least one line, so the subtraction cannot go below 0. Five description
    // lines end at Y0 + 168 and put the heading at Y0 + 222, the same 54 points below as for a
    // single line.
    return Y0 + 174 + 12 * (static_cast<int64_t>(longer) - 1);
}

void SpecimenReport::Heading(int64_t line)
{
    // Set before Place, which restores the weight it finds when it changes the page, and before
    // the heading is measured.
    Bold(true);
    const int64_t y = Place(line);
    const std::string heading = "Colorimetry";
    pdf_.DrawString(heading, static_cast<double>(Trunc(pdf_.PageWidth() / 2.0 - pdf_.StringWidth(heading) / 2.0)),
                    static_cast<double>(y));
    Bold(false);
    pdf_.DrawString(CleanText(settings_.View.ObsIllum), 540, static_cast<double>(y));
}

int64_t SpecimenReport::GroupLine(const std::string& title, const std::vector<Row>& rows, int64_t& line)
{
    // Asked for once, so title, labels and values stay on one page; a group that is skipped never
    // gets here and opens no page.
    const int64_t y = Place(line);
    Bold(true);
    pdf_.DrawString(title, 72, static_cast<double>(y));
    Bold(false);
    // Labels end 7.2 points before their column: one 10 points wide at column 180 starts at 162.8,
    // cut to 162.
    for (const Row& r : rows)
        if (!r.Label.empty())
            pdf_.DrawString(r.Label,
                            static_cast<double>(Trunc(static_cast<double>(r.Column) - pdf_.StringWidth(r.Label) - 7.2)),
                            static_cast<double>(y));
    for (const Row& r : rows)
        if (!r.Value.empty())
            pdf_.DrawString(r.Value, static_cast<double>(r.Column), static_cast<double>(y));
    line += 12;
    return y;
}

void SpecimenReport::Group(const std::string& key, const Specimen& s, int64_t& line)
{
    const CollectionViewSettings& view = settings_.View;
    const bool tristimulus = HasTristimulusValues(s);
    // The groups relative to a white need both the view's consent for this spectrum type and
    // tristimulus values; CIE XYZ, the dominant wavelength and RGB need only the latter.
    const bool colourSpace = ShowsRelativeValues(s.Type, view.RelCalculate) && tristimulus;
    // A value built on a chromaticity the specimen has not is left empty.
    auto value = [&](SpecimenQuantity field, const char* mask) {
        return HasValueOf(s, field) ? Format(field.Of(s), mask) : std::string();
    };
    auto status1 = [&](const char* title, SpecimenQuantity field) {
        GroupLine(title, {{180, "", value(field, "-#0.000")}}, line);
    };

    if (EqualsIgnoringCase(key, "Spectrum")) {
        const bool original = view.DrawWithOriginalData;
        // Runs before the row is built, which may print NmMax1nm and MaxVal1nm. The sum is the
        // same for either choice of data.
        s.CompleteGridPeak();
        GroupLine("Spectrum",
                  {{180, "nm:", Format(original ? s.Derived().NmMax : s.NmMax1nm, "###")},
                   {252, "val:", Format(original ? s.Derived().MaxVal : s.MaxVal1nm, "#0.0000")},
                   {324, "\u03A3:", Format(s.Derived().SumSpectrum, "#0.00")}},
                  line);
    } else if (EqualsIgnoringCase(key, "CIEXYZ")) {
        // x and y are shares of X + Y + Z and undefined when that sum is 0, so they go through
        // value while X, Y and Z are formatted directly.
        if (tristimulus)
            GroupLine("CIE XYZ",
                      {{180, "X:", Format(s.Xt, "#0.00")}, {252, "Y:", Format(s.Yt, "#0.00")},
                       {324, "Z:", Format(s.Zt, "#0.00")}, {396, "x:", value(&SpecimenValues::xc, "0.00000")},
                       {468, "y:", value(&SpecimenValues::yc, "0.00000")}},
                      line);
    } else if (EqualsIgnoringCase(key, "CIELAB")) {
        if (colourSpace)
            GroupLine("CIELAB 1976",
                      {{180, "L*:", Format(s.Derived().Lstar, "#0.00")}, {252, "a*:", Format(s.Derived().astar, "-#0.00")},
                       {324, "b*:", Format(s.Derived().bstar, "-#0.00")}, {396, "C*:", Format(s.Derived().Cstarab, "#0.00")},
                       {468, "h:", Format(s.Derived().hab, "#0.00")}},
                      line);
    } else if (EqualsIgnoringCase(key, "CIELUV")) {
        if (colourSpace)
            GroupLine("CIELUV 1976",
                      {{180, "L*:", Format(s.Derived().Lstar, "#0.00")}, {252, "u*:", value(&SpecimenValues::ustar, "-#0.00")},
                       {324, "v*:", value(&SpecimenValues::vstar, "-#0.00")}, {396, "C*:", value(&SpecimenValues::Cstaruv, "#0.00")},
                       {468, "h:", value(&SpecimenValues::huv, "#0.00")}, {540, "s:", value(&SpecimenValues::suv, "#0.00")}},
                      line);
    } else if (EqualsIgnoringCase(key, "CIECAM02")) {
        if (colourSpace)
            GroupLine("CIECAM02",
                      {{180, "J:", value(&SpecimenValues::JCAM02, "#0.00")}, {252, "C:", value(&SpecimenValues::CCAM02, "#0.00")},
                       {324, "h:", value(&SpecimenValues::HCAM02, "#0.00")}, {396, "ac:", value(&SpecimenValues::aCAM02, "-#0.00")},
                       {468, "bc:", value(&SpecimenValues::bCAM02, "-#0.00")}},
                      line);
    } else if (EqualsIgnoringCase(key, "DomPurity")) {
        if (tristimulus)
            GroupLine("Dom. Wl. & Purity",
                      {{180, "nm:", value(&SpecimenValues::domwave, "-#0.0")}, {252, "pe:", value(&SpecimenValues::pe, "#0.00")}}, line);
    } else if (EqualsIgnoringCase(key, "CIEUCS")) {
        if (colourSpace)
            GroupLine("CIE 1976 UCS",
                      {{180, "u':", value(&SpecimenValues::uprime, "-#0.00000")}, {252, "v':", value(&SpecimenValues::vprime, "-#0.00000")}}, line);
    } else if (EqualsIgnoringCase(key, "RGB")) {
        if (!tristimulus)
            return;
        // Must come before SpecColor and RGBClipped are read.
        s.CompleteDisplayColor();
        // GroupLine has moved line on by now, so the triangle needs the returned y: at 200 its
        // apex is at 193 and its base at 201, with x at 388.
        const int64_t y = GroupLine(CleanText(view.RGBspace) + " RGB",
                                    {{180, "R:", Format(s.SpecColor.r, "###")},
                                     {252, "G:", Format(s.SpecColor.g, "###")},
                                     {324, "B:", Format(s.SpecColor.b, "###")}},
                                    line);
        // Where a fourth label would end, apex 7 points above the baseline.
        if (s.RGBClipped)
            pdf_.DrawFigure(triangle_, static_cast<double>(Trunc(396 - 7.2)), static_cast<double>(y - 7));
    } else if (EqualsIgnoringCase(key, "Indices")) {
        std::vector<Row> rows = {{180, "SNI:", Format(s.Derived().SNI, "#0.00")}};
        // WI and TI appear together or not at all; SNI is printed either way.
        if (s.Derived().CIEWIAvailable) {
            rows.push_back({252, "WI:", Format(s.Derived().CIEWI, "#0.00")});
            rows.push_back({324, "TI:", Format(s.Derived().CIETI, "-#0.00")});
        }
        GroupLine("Indices", rows, line);
    } else if (EqualsIgnoringCase(key, "Photometry")) {
        if (s.Type != SpectrumType::Light && s.Type != SpectrumType::Monitor)
            return;
        const int64_t units = s.Type == SpectrumType::Light ? view.LightUnits : view.MonitorUnits;
        // Stays empty for units other than 0 and 1; the line is still drawn, with its title and
        // the CCT label.
        std::string amount;
        if (units == 0)
            amount = Format(s.Derived().Photometric, "#0.0") + (s.Type == SpectrumType::Light ? " lux" : " cd/m^2");
        else if (units == 1)
            amount = Format(s.Derived().Radiometric, "#0.000") + (s.Type == SpectrumType::Light ? " W/(m^2)" : " W/(m^2 sr)");
        GroupLine("Photometry", {{180, "", amount}, {324, "CCT:", s.Derived().CCT > 0 && HasChromaticity(s) ? Format(s.Derived().CCT, "#0") + " K" : ""}},
                  line);
    } else if (EqualsIgnoringCase(key, "Status_V")) {
        status1("Status V", &SpecimenValues::Vdens);
    } else if (EqualsIgnoringCase(key, "Status_ISO1")) {
        status1("Status ISO1", &SpecimenValues::ISO1dens);
    } else if (EqualsIgnoringCase(key, "Status_ISO2")) {
        // Tried last: a key without a status entry gives null and falls through.
        status1("Status ISO2", &SpecimenValues::ISO2dens);
    } else if (const StatusDensity* status = ColourStatusOf(key)) {
        const auto& [r, g, b] = status->Densities;
        GroupLine(std::string(status->Caption),
                  {{180, "R/C:", value(r, "-#0.000")}, {252, "G/M:", value(g, "-#0.000")},
                   {324, "B/Y:", value(b, "-#0.000")}},
                  line);
    }
    // "Rendering" and unknown keys draw nothing and take no line.
}

// Ends every page, called by Place or by AddSpecimen. It draws at 756 directly: through Place,
// that line could lie below 744 and call Footer again. It leaves the font regular, so Place sets
// the weight anew.
void SpecimenReport::Footer()
{
    SetText(9, false);
    pdf_.SetForeColor(kReportBlack);
    const std::string text = ReportFooterText(settings_.Version);
    pdf_.DrawString(text, static_cast<double>(Trunc(pdf_.PageWidth() / 2.0 - pdf_.StringWidth(text) / 2.0)),
                    static_cast<double>(kFooterLine));
}
