#pragma once
// The PDF documents of the running application: QPdfWriter at 72 dots per
// inch into memory, so page units are points; Output saves the finished
// bytes through a temporary file.
#include "common/Pdf.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <vector>

class QImage;

// An image as a picture for PDF documents.
PdfPicture ToPdfPicture(const QImage& image);

class QtPdfDocument : public PdfDocument {
public:
    QtPdfDocument(double pageWidth, double pageHeight);
    ~QtPdfDocument() override;

    double PageWidth() const override { return width_; }
    double PageHeight() const override { return height_; }
    int PageCount() const override { return pages_; }
    void SetFont(const std::string& family, double size, bool bold) override;
    void SetForeColor(Color color) override;
    void SetPenWidth(double width) override;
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
    void applyPen();
    // The image of a picture drawn before, or a new one: the writer keeps a
    // picture drawn from the same image once in the file, however many
    // pages show it.
    const QImage& imageOf(const PdfPicture& picture);

    double width_, height_;
    int pages_ = 1;
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    QColor color_{0, 0, 0};
    double penWidth_ = 1;
    bool finished_ = false;
    std::vector<QImage> drawn_;  // the last few pictures drawn, newest last
};
