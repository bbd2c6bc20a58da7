#pragma once
// A PDF document for tests: records every call with its page, measures text
// with a fixed estimate, and on Output writes the record as text (one call a
// line) through a temporary file, so a test can read what a report drew.
#include "common/Pdf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PdfRecord {
    // One call: Kind "Font", "Color", "Pen", "String", "Line", "Rect", "FilledRect",
    // "RoundRect", "FilledRoundRect", "Figure", "Picture" or "NextPage", on the
    // page numbered from 1. A round rectangle's arcs are in ArcW and ArcH.
    struct Op {
        std::string Kind;
        int Page = 1;
        std::string Text;   // the text of "String", the family of "Font"
        double X = 0, Y = 0, W = 0, H = 0;
        // The font in force (for "String" and "Font").
        std::string Font;
        double Size = 0;
        bool Bold = false;
        int PictureWidth = 0, PictureHeight = 0;
        uint64_t PictureDigest = 0;  // of the picture's pixels: equal pictures, equal digests
        PdfPicture Picture;          // the picture placed, as it was handed in
        double ArcW = 0, ArcH = 0;
        PdfFigure Figure;
    };
    double PageWidth = 0, PageHeight = 0;
    int Pages = 1;
    std::vector<Op> Ops;
    std::string OutputPath; // set by a successful Output

    // The "String" calls, in order.
    std::vector<Op> Strings() const;
    // The first "String" call of that text; null when there is none.
    const Op* FindString(const std::string& text) const;
    // The calls of one kind, in order.
    std::vector<Op> OfKind(const std::string& kind) const;
};

class RecordingPdfDocument : public PdfDocument {
public:
    RecordingPdfDocument(double pageWidth, double pageHeight, std::shared_ptr<PdfRecord> record);

    double PageWidth() const override { return record_->PageWidth; }
    double PageHeight() const override { return record_->PageHeight; }
    int PageCount() const override { return record_->Pages; }
    void SetFont(const std::string& family, double size, bool bold) override;
    void SetForeColor(Color color) override;
    void SetPenWidth(double width) override;
    // Half the font size per character: near Helvetica's mean width.
    double StringWidth(const std::string& text) override;
    void DrawString(const std::string& text, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawRect(double x, double y, double width, double height, bool fill) override;
    void DrawRoundRect(double x, double y, double width, double height, double arcWidth, double arcHeight,
                       bool fill) override;
    void DrawFigure(const PdfFigure& figure, double x, double y) override;
    void DrawPicture(const PdfPicture& picture, double x, double y, double width, double height) override;
    void NextPage() override;
    bool Output(const std::string& path, std::string& message) override;

private:
    PdfRecord::Op& add(const char* kind);

    std::shared_ptr<PdfRecord> record_;
    std::string font_ = "Helvetica";
    double size_ = 12;
    bool bold_ = false;
};
