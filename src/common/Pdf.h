#pragma once
// The one seam for writing PDF documents. Core code lays pages out through a
// PdfDocument that the platform makes (platform().NewPdfDocument); the Qt
// application's documents write with QPdfWriter, tests record what was drawn
// (testing/RecordingPlatform.h).
//
// Units are points (1/72 inch) from the top-left corner of the paper, y
// growing downwards. A text's position is the left end of its baseline; a
// rectangle's or picture's is its top-left corner.
#include "common/Color.h"

#include <cstdint>
#include <string>
#include <vector>

// US Letter, portrait, in points.
inline constexpr double kLetterWidth = 612, kLetterHeight = 792;

// A picture placed on a page: Width by Height pixels, rows from the top, each
// pixel 0xAARRGGBB.
struct PdfPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
};

// A closed figure of straight segments through Points (relative to where it
// is drawn, y downwards), outlined and, when Filled, filled.
struct PdfFigure {
    struct Point {
        double X = 0, Y = 0;
    };
    std::vector<Point> Points;
    Color Outline{0, 0, 0};
    Color Fill{255, 255, 255};
    bool Filled = true;
};

class PdfDocument {
public:
    virtual ~PdfDocument() = default;

    // The paper size in points.
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
    // Pages so far (a new document has its first page open).
    virtual int PageCount() const = 0;

    // Text drawn and measured after these calls: family ("Helvetica"),
    // size in points, weight.
    virtual void SetFont(const std::string& family, double size, bool bold) = 0;
    // Colour of texts, lines and frames drawn after it.
    virtual void SetForeColor(Color color) = 0;
    // Pen width in points of lines and frames (1 in a new document).
    virtual void SetPenWidth(double width) = 0;
    // The width of a text in points in the current font.
    virtual double StringWidth(const std::string& text) = 0;

    virtual void DrawString(const std::string& text, double x, double y) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // Frames the rectangle; with `fill` also fills it in the current colour.
    virtual void DrawRect(double x, double y, double width, double height, bool fill) = 0;
    // A rectangle with rounded corners, each an arc `arcWidth` wide and
    // `arcHeight` high; framed, or with `fill` filled, in the current colour.
    virtual void DrawRoundRect(double x, double y, double width, double height, double arcWidth,
                               double arcHeight, bool fill) = 0;
    // The figure with its points taken from (x, y), in its own colours.
    virtual void DrawFigure(const PdfFigure& figure, double x, double y) = 0;
    // The whole picture scaled into the rectangle (its proportions not kept).
    virtual void DrawPicture(const PdfPicture& picture, double x, double y, double width, double height) = 0;

    // Ends the current page and opens a new one of the same size.
    virtual void NextPage() = 0;

    // Writes the document to `path` through a temporary file, so a failure
    // leaves no partial file (an old file of that name stays). False with
    // `message` saying what failed. Nothing may be drawn afterwards.
    virtual bool Output(const std::string& path, std::string& message) = 0;
};
