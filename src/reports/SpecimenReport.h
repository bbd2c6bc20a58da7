#pragma once
// The PDF specimen report of a collection: one US Letter page per specimen
// with the logo, the specimen's name, its spectrum graph beside a swatch of
// its display colour, its description and measurement blocks, the
// "Colorimetry" heading and one line per colour-value group that the
// settings show for its spectrum type, and the footer. Nothing is computed:
// every number is one the specimen already holds.
//
// Positions are whole points from the top-left corner, a text's y its
// baseline. Content that would run into the footer continues at the top of
// a following page, which carries the footer as well.
#include "collection/ViewSettings.h"
#include "common/Pdf.h"

#include <cstdint>
#include <string>
#include <vector>

struct DisplayItems;
class Specimen;

// A logo picture with its resolution in pixels per inch.
struct ReportLogo {
    PdfPicture Picture;
    double HorizontalResolution = 72;
    double VerticalResolution = 72;
};

// The logo's printed size in points, fractions dropped: its pixels at its
// resolution (one that is not a positive number counts as 72 ppi), scaled
// down to fit 468 by 144 points when larger, keeping its proportions.
void ReportLogoSize(const ReportLogo& logo, int64_t& width, int64_t& height);

struct SpecimenReportSettings {
    CollectionViewSettings View;  // the collection window's
    const ReportLogo* Logo = nullptr;  // none: no logo
    std::string Version;  // of the running application, for the footer
};

class SpecimenReport {
public:
    // `flags` chooses the groups shown per spectrum type; it and `pdf` must
    // outlive the report.
    SpecimenReport(PdfDocument& pdf, const DisplayItems& flags, SpecimenReportSettings settings);

    // The page of one specimen, after the pages drawn so far, with `graph`
    // as its spectrum graph picture.
    void AddSpecimen(const Specimen& s, const PdfPicture& graph);

private:
    // Draws the header; returns the swatch's top.
    int64_t Header(const Specimen& s, const PdfPicture& graph);
    // Draws the two blocks and their notes below `top`; returns the heading's line.
    int64_t Blocks(const Specimen& s, int64_t top);
    void Heading(int64_t line);
    // One colour-value group on `line`, which moves down when the group draws.
    void Group(const std::string& key, const Specimen& s, int64_t& line);
    void Footer();

    struct Row {
        int64_t Column;
        std::string Label;  // empty: none
        std::string Value;  // empty: none
    };
    // Title, labels, values on `line`; then the next line.
    int64_t GroupLine(const std::string& title, const std::vector<Row>& rows, int64_t& line);

    // The page position of a line of the specimen's content, `line` counted
    // from the top of its first page: below the last line clear of the
    // footer it goes onto a new page.
    int64_t Place(int64_t line);
    void SetText(double size, bool bold);
    void Bold(bool bold) { SetText(size_, bold); }

    PdfDocument& pdf_;
    const DisplayItems& flags_;
    SpecimenReportSettings settings_;
    std::vector<std::string> groups_;  // the group keys of the page's specimen
    PdfFigure triangle_;               // marks a clipped display colour
    bool started_ = false;
    int64_t shift_ = 0;  // content line minus page line on the current page
    double size_ = 9;
    bool bold_ = false;
};
