#include "graph/GraphPainterQt.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

QColor ToQColor(Color c, double opacity = 100)
{
    const int alpha = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 100.0) * 2.55));
    return QColor(c.r, c.g, c.b, alpha);
}

QPen Pen(Color c, double width, double opacity)
{
    if (!(width > 0) || !(opacity > 0))
        return Qt::NoPen;
    QPen pen(ToQColor(c, opacity));
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

QFont GraphFont(const std::string& name, double pixelSize, bool bold, bool italic, bool underline)
{
    QFont font = QApplication::font();
    if (!name.empty() && name != "System")
        font.setFamily(QString::fromStdString(name));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::isfinite(pixelSize) ? std::min(pixelSize, 1e5) : 1))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

GraphPainterQt::GraphPainterQt(QPainter& painter, double scale, const QImage* backgroundImage)
    : p_(painter), background_(backgroundImage)
{
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_.scale(scale, scale);
}

GraphPainterQt::~GraphPainterQt()
{
    p_.restore();
}

void GraphPainterQt::FillRect(double x, double y, double w, double h, Color fill)
{
    p_.fillRect(QRectF(x, y, w, h), ToQColor(fill));
}

void GraphPainterQt::DrawRect(double cx, double cy, double w, double h, Color fill, Color border, double borderWidth)
{
    p_.setPen(Pen(border, borderWidth, 100));
    p_.setBrush(ToQColor(fill));
    p_.drawRect(QRectF(cx - w / 2, cy - h / 2, w, h));
}

void GraphPainterQt::DrawLine(double x1, double y1, double x2, double y2, Color color, double width, double opacity)
{
    p_.setPen(Pen(color, width, opacity));
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void GraphPainterQt::DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity)
{
    // One call with one pen: each line is still filled on its own, so the
    // edges come out as line by line.
    p_.setPen(Pen(color, width, opacity));
    lines_.clear();
    lines_.reserve(lines.size());
    for (const GraphLine& l : lines)
        lines_.emplace_back(l.X1, l.Y1, l.X2, l.Y2);
    p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
}

void GraphPainterQt::DrawOvals(const std::vector<std::pair<double, double>>& centres, double w, double h, Color fill,
                               double fillOpacity, Color border, double borderOpacity, double borderWidth)
{
    p_.setPen(Pen(border, borderWidth, borderOpacity));
    p_.setBrush(fillOpacity > 0 ? QBrush(ToQColor(fill, fillOpacity)) : QBrush(Qt::NoBrush));
    for (const auto& [cx, cy] : centres)
        p_.drawEllipse(QPointF(cx, cy), w / 2, h / 2);
}

void GraphPainterQt::DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity, Color border,
                              double borderOpacity, double borderWidth)
{
    p_.setPen(Pen(border, borderWidth, borderOpacity));
    p_.setBrush(fillOpacity > 0 ? QBrush(ToQColor(fill, fillOpacity)) : QBrush(Qt::NoBrush));
    p_.drawEllipse(QPointF(cx, cy), w / 2, h / 2);
}

void GraphPainterQt::DrawPolygon(const std::vector<std::pair<double, double>>& corners, Color fill, Color border)
{
    QPolygonF polygon;
    for (const auto& [x, y] : corners)
        polygon << QPointF(x, y);
    p_.setPen(Pen(border, 1, 100));
    p_.setBrush(ToQColor(fill));
    p_.drawPolygon(polygon);
}

namespace {

struct TextLayout {
    QFont font;
    QString text;
    QPointF start;         // where the line begins, in the text's own frame
    QTransform toPicture;  // the text's frame onto the picture
    QRectF box;
};

TextLayout Layout(const GraphText& t)
{
    TextLayout l;
    l.text = QString::fromStdString(t.Text);
    l.font = GraphFont(t.Font, t.Size, t.Bold, t.Italic, t.Underline);
    const QFontMetricsF fm(l.font);
    const double w = fm.horizontalAdvance(l.text);
    double dx = 0;
    if (t.HAlign == AlignCentre)
        dx = -w / 2;
    else if (t.HAlign == AlignEnd)
        dx = -w;
    double dy = 0; // baseline on the anchor
    if (t.VAlign == AlignStartTop)
        dy = fm.ascent();
    else if (t.VAlign == AlignCentre)
        dy = (fm.ascent() - fm.descent()) / 2;
    else if (t.VAlign == AlignBottom)
        dy = -fm.descent();
    l.start = QPointF(dx, dy);
    l.toPicture.translate(t.X + t.OffsetX, t.Y + t.OffsetY);
    if (t.Rotation != 0)
        l.toPicture.rotate(t.Rotation * 180.0 / M_PI);
    l.box = l.toPicture.mapRect(QRectF(dx, dy - fm.ascent(), w, fm.ascent() + fm.descent()));
    if (t.KeepInside) {
        // The far side first, so a text wider than the bounds keeps its start.
        auto shift = [](double lo, double hi, double from, double to) {
            double s = 0;
            if (hi > to)
                s = to - hi;
            if (lo + s < from)
                s = from - lo;
            return s;
        };
        const double sx = shift(l.box.left(), l.box.right(), t.InsideLeft, t.InsideRight);
        const double sy = shift(l.box.top(), l.box.bottom(), t.InsideTop, t.InsideBottom);
        l.toPicture = l.toPicture * QTransform::fromTranslate(sx, sy);
        l.box.translate(sx, sy);
    }
    return l;
}

} // namespace

QRectF GraphTextBox(const GraphText& t)
{
    if (t.Text.empty() || !(t.Size > 0))
        return QRectF();
    return Layout(t).box;
}

void GraphPainterQt::DrawText(const GraphText& t)
{
    if (t.Text.empty() || !(t.Size > 0))
        return;
    const TextLayout l = Layout(t);
    p_.save();
    p_.setTransform(l.toPicture, true);
    p_.setFont(l.font);
    p_.setPen(ToQColor(t.FillColor, t.FillOpacity));
    p_.drawText(l.start, l.text);
    p_.restore();
}

void GraphPainterQt::DrawBackgroundImage(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh)
{
    if (!background_ || background_->isNull())
        return;
    p_.save();
    p_.setClipRect(QRectF(dx, dy, dw, dh));
    p_.drawImage(QRectF(dx, dy, dw, dh), *background_, QRectF(sx, sy, sw, sh));
    p_.restore();
}
