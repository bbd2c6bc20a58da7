/*
 * Draws a PDF with QPainter through a QPdfWriter into a memory buffer, and writes that buffer to
 * disk only in Output. The drawing methods share one painter, with the colour and pen width kept
 * beside it so that either can change without losing the other. Output ends the painter the first
 * time it is called, so all drawing must come before it.
 */
#include "ui/QtPdf.h"

#include "common/AtomicFile.h"
#include "ui/ShownText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QPolygonF>

#include <cstring>

// The conversion makes each pixel one 32-bit ARGB value, the layout imageOf reads back. Rows are
// packed without gaps: at width 100, row 2 starts at index 200. A null image gives an empty
// picture, which DrawPicture skips.
PdfPicture ToPdfPicture(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    PdfPicture picture;
    picture.Width = image.width();
    picture.Height = image.height();
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
    for (int y = 0; y < picture.Height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        std::copy(line, line + picture.Width, picture.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width);
    }
    return picture;
}

QtPdfDocument::QtPdfDocument(double pageWidth, double pageHeight)
    : width_(pageWidth), height_(pageHeight), buffer_(&bytes_)
{
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    // At 72 dots per inch one painter unit is one point, so callers' coordinates and font sizes
    // need no scaling. Resolution and layout are set before the painter begins, so they hold for
    // the first page.
    writer_->setResolution(72);
    writer_->setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point),
                                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer_->setCreator(QStringLiteral("Vantorel"));
    painter_.begin(writer_.get());
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    SetFont("Helvetica", 12, false);
    applyPen();
}

// Without a call to Output the painter is still active here and must end before the writer and
// buffer it paints on are destroyed.
QtPdfDocument::~QtPdfDocument()
{
    if (painter_.isActive())
        painter_.end();
}

void QtPdfDocument::SetFont(const std::string& family, double size, bool bold)
{
    QFont font(QString::fromStdString(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(size);
    font.setBold(bold);
    painter_.setFont(font);
}

void QtPdfDocument::SetForeColor(Color color)
{
    color_ = QColor(color.r, color.g, color.b);
    applyPen();
}

void QtPdfDocument::SetPenWidth(double width)
{
    penWidth_ = width;
    applyPen();
}

void QtPdfDocument::applyPen()
{
    QPen pen(color_);
    pen.setWidthF(penWidth_);
    painter_.setPen(pen);
}

// Measures against the writer, not the screen, and on the same ShownText result that DrawString
// paints, so the width matches the drawn text.
double QtPdfDocument::StringWidth(const std::string& text)
{
    return QFontMetricsF(painter_.font(), writer_.get()).horizontalAdvance(ShownText(text));
}

// The y coordinate is the text's baseline, not its top.
void QtPdfDocument::DrawString(const std::string& text, double x, double y)
{
    painter_.drawText(QPointF(x, y), ShownText(text));
}

void QtPdfDocument::DrawLine(double x1, double y1, double x2, double y2)
{
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// A filled rectangle is outlined with the pen as well, which adds half the pen width on each side:
// a 10 by 10 rectangle with a pen of 2 covers 12 by 12.
void QtPdfDocument::DrawRect(double x, double y, double width, double height, bool fill)
{
    painter_.setBrush(fill ? QBrush(color_) : QBrush(Qt::NoBrush));
    painter_.drawRect(QRectF(x, y, width, height));
    painter_.setBrush(Qt::NoBrush);
}

void QtPdfDocument::DrawRoundRect(double x, double y, double width, double height, double arcWidth,
                                  double arcHeight, bool fill)
{
    painter_.setBrush(fill ? QBrush(color_) : QBrush(Qt::NoBrush));
    // Qt's radii are half the arcs.
    painter_.drawRoundedRect(QRectF(x, y, width, height), arcWidth / 2, arcHeight / 2);
    painter_.setBrush(Qt::NoBrush);
}

// Points are offsets from x and y: (3, 4) drawn at (100, 50) lands on (103, 54). Colours come from
// the figure but the line width from the document; save and restore bring the document's own pen
// back.
void QtPdfDocument::DrawFigure(const PdfFigure& figure, double x, double y)
{
    QPolygonF polygon;
    for (const PdfFigure::Point& p : figure.Points)
        polygon << QPointF(x + p.X, y + p.Y);
    painter_.save();
    QPen pen(QColor(figure.Outline.r, figure.Outline.g, figure.Outline.b));
    pen.setWidthF(penWidth_);
    painter_.setPen(pen);
    painter_.setBrush(figure.Filled ? QBrush(QColor(figure.Fill.r, figure.Fill.g, figure.Fill.b))
                                    : QBrush(Qt::NoBrush));
    painter_.drawPolygon(polygon);
    painter_.restore();
}

void QtPdfDocument::DrawPicture(const PdfPicture& picture, double x, double y, double width, double height)
{
    // Rejects a pixel array shorter than its stated size, since QImage would read past its end.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
        return;
    const QImage& image = imageOf(picture);
    // Graph pictures carry small texts: a lossy encoding would blur them.
    painter_.save();
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    painter_.drawImage(QRectF(x, y, width, height), image);
    painter_.restore();
}

// Returns a kept copy with identical pixels, or adds one. Reusing the same QImage keeps its cache
// key, by which Qt can recognise an image already in the PDF. The reference holds only until the
// next call, which may shift the list.
const QImage& QtPdfDocument::imageOf(const PdfPicture& picture)
{
    // A report draws its logo and its graph on every page: a few are enough.
    constexpr std::size_t kKept = 4;
    const std::size_t bytes = picture.Pixels.size() * sizeof(uint32_t);
    // Sizes are compared first, so memcmp stays within both blocks.
    for (const QImage& image : drawn_)
        if (image.width() == picture.Width && image.height() == picture.Height
            && static_cast<std::size_t>(image.sizeInBytes()) == bytes
            && std::memcmp(image.constBits(), picture.Pixels.data(), bytes) == 0)
            return image;
    // Drops the picture added first, not the one least recently drawn: with A, B, C and D kept, E
    // pushes out A even if A was just used.
    if (drawn_.size() == kKept)
        drawn_.erase(drawn_.begin());
    // A copy that owns its pixels: the picture it came from may go before the file is written.
    drawn_.push_back(QImage(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                            picture.Width * 4, QImage::Format_ARGB32)
                         .copy());
    return drawn_.back();
}

// The first page exists once the painter begins, so call this between pages; a call before any
// drawing leaves a blank page.
void QtPdfDocument::NextPage()
{
    writer_->newPage();
    ++pages_;
}

bool QtPdfDocument::Output(const std::string& path, std::string& message)
{
    // Ending the painter completes the PDF data, so it must precede reading bytes_. The flag lets
    // a later call write the same bytes again, for instance to another path after a failure.
    if (!finished_) {
        painter_.end();
        buffer_.close();
        finished_ = true;
    }
    try {
        WriteFileAtomically(path, std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size())));
    } catch (const AtomicFileError& e) {
        message = e.what();
        return false;
    }
    return true;
}
