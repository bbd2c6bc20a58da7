/*
 * Turns each drawing call into an entry of a PdfRecord that is shared with the caller, so what was
 * drawn can still be inspected after the document is destroyed. The recording methods go through
 * add(), which stamps the current page and font, and then fill in the fields their kind uses.
 * Output() formats those entries as text without clearing them, so calling it again writes the
 * earlier entries too.
 */
#include "testing/RecordingPdf.h"

#include "common/AtomicFile.h"

#include <sstream>

std::vector<PdfRecord::Op> PdfRecord::Strings() const { return OfKind("String"); }

std::vector<PdfRecord::Op> PdfRecord::OfKind(const std::string& kind) const
{
    std::vector<Op> out;
    for (const Op& op : Ops)
        if (op.Kind == kind)
            out.push_back(op);
    return out;
}

const PdfRecord::Op* PdfRecord::FindString(const std::string& text) const
{
    for (const Op& op : Ops)
        if (op.Kind == "String" && op.Text == text)
            return &op;
    return nullptr;
}

RecordingPdfDocument::RecordingPdfDocument(double pageWidth, double pageHeight, std::shared_ptr<PdfRecord> record)
    : record_(std::move(record))
{
    record_->PageWidth = pageWidth;
    record_->PageHeight = pageHeight;
}

// The reference points into the Ops vector, so it holds only until the next add(), which may
// reallocate; callers fill it in at once.
PdfRecord::Op& RecordingPdfDocument::add(const char* kind)
{
    PdfRecord::Op op;
    op.Kind = kind;
    op.Page = record_->Pages;
    op.Font = font_;
    op.Size = size_;
    op.Bold = bold_;
    record_->Ops.push_back(op);
    return record_->Ops.back();
}

void RecordingPdfDocument::SetFont(const std::string& family, double size, bool bold)
{
    // Set before add(), so the Font entry itself carries the new font.
    font_ = family;
    size_ = size;
    bold_ = bold;
    add("Font").Text = family;
}

void RecordingPdfDocument::SetForeColor(Color color)
{
    PdfRecord::Op& op = add("Color");
    op.X = color.r;
    op.Y = color.g;
    op.W = color.b;
}

void RecordingPdfDocument::SetPenWidth(double width) { add("Pen").W = width; }

double RecordingPdfDocument::StringWidth(const std::string& text)
{
    // Counts bytes: at size 12 a five-byte text is 0.5 * 12 * 5 = 30 wide.
    return 0.5 * size_ * static_cast<double>(text.size());
}

void RecordingPdfDocument::DrawString(const std::string& text, double x, double y)
{
    PdfRecord::Op& op = add("String");
    op.Text = text;
    op.X = x;
    op.Y = y;
}

void RecordingPdfDocument::DrawLine(double x1, double y1, double x2, double y2)
{
    // W and H hold the end point here, not an extent: a line from (10, 20) to (30, 20) stores W 30
    // and H 20.
    PdfRecord::Op& op = add("Line");
    op.X = x1;
    op.Y = y1;
    op.W = x2;
    op.H = y2;
}

void RecordingPdfDocument::DrawRect(double x, double y, double width, double height, bool fill)
{
    PdfRecord::Op& op = add(fill ? "FilledRect" : "Rect");
    op.X = x;
    op.Y = y;
    op.W = width;
    op.H = height;
}

void RecordingPdfDocument::DrawRoundRect(double x, double y, double width, double height, double arcWidth,
                                         double arcHeight, bool fill)
{
    PdfRecord::Op& op = add(fill ? "FilledRoundRect" : "RoundRect");
    op.X = x;
    op.Y = y;
    op.W = width;
    op.H = height;
    op.ArcW = arcWidth;
    op.ArcH = arcHeight;
}

void RecordingPdfDocument::DrawFigure(const PdfFigure& figure, double x, double y)
{
    PdfRecord::Op& op = add("Figure");
    op.X = x;
    op.Y = y;
    op.Figure = figure;
}

void RecordingPdfDocument::DrawPicture(const PdfPicture& picture, double x, double y, double width, double height)
{
    PdfRecord::Op& op = add("Picture");
    op.X = x;
    op.Y = y;
    op.W = width;
    op.H = height;
    op.PictureWidth = picture.Width;
    op.PictureHeight = picture.Height;
    // Mixes in pixels only, so a 2 by 3 and a 3 by 2 picture with the same pixel sequence share a
    // digest; the recorded width and height tell them apart.
    uint64_t digest = 1469598103934665603ull;  // FNV-1a
    for (uint32_t pixel : picture.Pixels)
        digest = (digest ^ pixel) * 1099511628211ull;
    op.PictureDigest = digest;
    op.Picture = picture;
}

void RecordingPdfDocument::NextPage()
{
    // Recorded before the count goes up, so the entry belongs to the page being left.
    add("NextPage");
    ++record_->Pages;
}

bool RecordingPdfDocument::Output(const std::string& path, std::string& message)
{
    std::ostringstream text;
    text << "pages " << record_->Pages << '\n';
    for (const PdfRecord::Op& op : record_->Ops)
        text << op.Page << ' ' << op.Kind << ' ' << op.X << ' ' << op.Y << ' ' << op.W << ' ' << op.H << ' '
             << op.Text << '\n';
    try {
        WriteFileAtomically(path, text.str());
    } catch (const AtomicFileError& e) {
        message = e.what();
        return false;
    }
    record_->OutputPath = path;
    return true;
}
