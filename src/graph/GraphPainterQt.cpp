#include "graph/GraphPainterQt.h"

#include "graph/LineRaster.h"

#include "common/Dispatch.h"
#include "ui/ShownText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

QColor PenQColor(Color c, double opacity = 100)
{
    const int alpha = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 100.0) * 2.55));
    return QColor(c.r, c.g, c.b, alpha);
}

QPen Pen(Color c, double width, double opacity)
{
    if (!(width > 0) || !(opacity > 0))
        return Qt::NoPen;
    QPen pen(PenQColor(c, opacity));
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

// A marker look drawn once, at every quarter-pixel offset of its centre, as
// premultiplied pictures laid over the device pixel by pixel.
struct GraphPainterQt::Stamps {
    struct Look {
        double w = 0, h = 0, borderWidth = 0;  // as asked, in picture pixels
        Color fill, border;
        double fillOpacity = 0, borderOpacity = 0;
        double scale = 1;  // picture pixels to device pixels
        bool operator==(const Look&) const = default;
    } look;
    int origin = 0;           // the centre's whole pixel within each picture
    QImage pictures[16];      // by offset, x + 4 y quarters
    QRect ink[16];            // where each picture is not transparent
    const std::uint32_t* bits[16] = {};  // each picture's pixels, once drawn
    qsizetype stride = 0;                // in pixels, the same for each
    // The last opaque colour each picture was laid on and whether laying
    // it there leaves that colour as it is. Last and without tail padding:
    // what a look counts against the stamps' memory leaves it out.
    struct alignas(8) Settled {
        std::uint32_t keptOn[16] = {};
        bool keeps[16] = {};
        // Once every picture is drawn: where any of them is not
        // transparent, and the last colour each was found to keep.
        int made = 0;
        QRect ink;
        std::uint32_t allKeptOn = 0;
        bool allKeep = false;
    } settled;
};

// A marker look asked for. Its stamps are made only for a look stamped:
// markers that each have a look of their own are drawn as shapes, and then
// only that each was seen is kept.
struct GraphPainterQt::Sighting {
    Stamps::Look look;
    int origin = 0;
    bool seen = false;  // asked for once already
    std::unique_ptr<Stamps> stamps;
};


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

namespace {
std::atomic<bool> gPassingOver{true};
} // namespace

void GraphPainterQt::SetPassingOver(bool on) { gPassingOver = on; }

GraphPainterQt::GraphPainterQt(QPainter& painter, double scale, const QImage* backgroundImage)
    : p_(painter), background_(backgroundImage), raster_(std::make_unique<LineRaster>())
{
    PassOverSettled = gPassingOver;
    raster_->PassOverSettled = PassOverSettled;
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

// The picture the painter draws on, when markers and lines can be laid on it
// pixel by pixel: an image of 32-bit pixels, drawn plainly, scaled and moved only.
struct GraphPainterQt::PixelDevice {
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0;  // in pixels
    long long width = 0, height = 0;
    double scale = 1, dx = 0, dy = 0;

    explicit PixelDevice(QPainter& p)
    {
        QPaintDevice* device = p.device();
        if (!device || device->devType() != QInternal::Image)
            return;
        auto* image = static_cast<QImage*>(device);
        if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) ||
            !image->isDetached() || image->bytesPerLine() % 4 != 0)
            return;
        // From the painter's coordinates to the image's pixels, the image's
        // own device pixel ratio and any window and viewport included.
        const QTransform t = p.deviceTransform();
        if (t.type() > QTransform::TxScale || t.m11() != t.m22() || !(t.m11() > 0))
            return;
        if (p.hasClipping() || p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1)
            return;
        // The painter draws straight into the image's pixels, so laying the
        // pictures there keeps the order of everything drawn.
        bits = reinterpret_cast<std::uint32_t*>(image->bits());
        stride = image->bytesPerLine() / 4;
        width = image->width();
        height = image->height();
        scale = t.m11();
        dx = t.dx();
        dy = t.dy();
    }
    explicit operator bool() const { return bits != nullptr; }
};

void GraphPainterQt::FillRect(double x, double y, double w, double h, Color fill)
{
    p_.fillRect(QRectF(x, y, w, h), PenQColor(fill));
}

void GraphPainterQt::DrawRect(double cx, double cy, double w, double h, Color fill, Color border, double borderWidth)
{
    p_.setPen(Pen(border, borderWidth, 100));
    p_.setBrush(PenQColor(fill));
    p_.drawRect(QRectF(cx - w / 2, cy - h / 2, w, h));
}

void GraphPainterQt::DrawLine(double x1, double y1, double x2, double y2, Color color, double width, double opacity)
{
    p_.setPen(Pen(color, width, opacity));
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void GraphPainterQt::DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity)
{
    // Thin lines on a picture are laid pixel by pixel: Qt fills each such
    // line through its general rasterizer, which is most of a large graph's
    // drawing. Hairlines, wide pens and other devices stay with Qt.
    const PixelDevice device(p_);
    const double across = width * device.scale;
    if (device && opacity > 0 && across > 1 && across <= WidestLaidLine &&
        p_.testRenderHint(QPainter::Antialiasing)) {
        const LineRaster::Target target{device.bits, device.stride, static_cast<int>(device.width),
                                        static_cast<int>(device.height)};
        const std::uint32_t colour = qPremultiply(PenQColor(color, opacity).rgba());
        raster_->DrawAll(target, lines.data(), lines.size(), device.scale, device.dx, device.dy, across, colour);
        return;
    }
    // One call with one pen, each line filled on its own: Qt rasterizes a
    // plain line directly, where a polyline goes through its stroker to
    // join the segments, which takes about three times as long.
    p_.setPen(Pen(color, width, opacity));
    lines_.clear();
    lines_.reserve(lines.size());
    for (const GraphLine& l : lines)
        lines_.emplace_back(l.X1, l.Y1, l.X2, l.Y2);
    p_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
}

// ------------------------------------------------------------------ markers

namespace {

std::uint64_t LookKey(double w, double h, Color fill, double fillOpacity, Color border, double borderOpacity,
                      double borderWidth)
{
    std::uint64_t k = 1469598103934665603ull;
    auto mix = [&k](std::uint64_t v) { k = (k ^ v) * 1099511628211ull; };
    for (double v : {w, h, fillOpacity, borderOpacity, borderWidth}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    }
    mix((std::uint64_t{fill.r} << 16) | (std::uint64_t{fill.g} << 8) | fill.b);
    mix((std::uint64_t{border.r} << 16) | (std::uint64_t{border.g} << 8) | border.b);
    return k;
}

} // namespace

GraphPainterQt::Sighting* GraphPainterQt::LookFor(const PixelDevice& device, double w, double h, Color fill,
                                                  double fillOpacity, Color border, double borderOpacity,
                                                  double borderWidth)
{
    if (!device)
        return nullptr;
    const double scale = device.scale;
    const double extent = std::max(w, h) * scale + std::max(0.0, borderWidth) * scale;
    if (!(extent <= LargestStamp) || !(w >= 0) || !(h >= 0))
        return nullptr;
    auto& bucket = stamps_[LookKey(w, h, fill, fillOpacity, border, borderOpacity, borderWidth)];
    const Stamps::Look look{w, h, borderWidth, fill, border, fillOpacity, borderOpacity, scale};
    for (const auto& s : bucket)
        if (s->look == look)
            return s.get();
    // What a look counts against the stamps' memory decides which looks are
    // stamped and which drawn as shapes, so it leaves out the small record
    // of where the pictures settled, which changes no pixel. It counts from
    // the look's first use, whether or not its stamps are ever made.
    static_assert(sizeof(Stamps::Settled) % alignof(Stamps) == 0);
    constexpr std::size_t kLookBytes = sizeof(Stamps) - sizeof(Stamps::Settled);
    if (stampBytes_ + kLookBytes > StampMemory)
        return nullptr;
    stampBytes_ += kLookBytes;
    auto s = std::make_unique<Sighting>();
    s->look = look;
    // Room for the antialiased edge on every side and the offset.
    s->origin = static_cast<int>(std::ceil(extent / 2)) + 1;
    bucket.push_back(std::move(s));
    return bucket.back().get();
}

GraphPainterQt::Stamps& GraphPainterQt::StampsOf(Sighting& l)
{
    if (!l.stamps) {
        l.stamps = std::make_unique<Stamps>();
        l.stamps->look = l.look;
        l.stamps->origin = l.origin;
    }
    return *l.stamps;
}

bool GraphPainterQt::Stamp(const PixelDevice& device, Stamps& s, double cx, double cy)
{
    return Dispatch::Run<Dispatch::Extension::Avx2>([&] { return StampIn(device, s, cx, cy); });
}

std::size_t GraphPainterQt::StampFrom(const PixelDevice& device, Stamps& s,
                                      const std::vector<std::pair<double, double>>& centres, std::size_t k)
{
    return Dispatch::Run<Dispatch::Extension::Avx2>([&] {
        // As the curves' lines: in a mass of one colour, runs of markers
        // are checked at once.
        return InSettledRuns(
            k, centres.size(), PassOverSettled && s.settled.made == 16, PassedOver,
            [&](std::size_t from, std::size_t n) { return RunSettled(device, s, centres.data() + from, n); },
            [&](std::size_t at) { return StampIn(device, s, centres[at].first, centres[at].second); });
    });
}

// Whether laying picture `at` over a pixel of `under` leaves it as it is
// at every pixel of its ink; the answer kept for the colour last asked.
inline bool GraphPainterQt::Keeps(Stamps& s, int at, std::uint32_t under)
{
    Stamps::Settled& settled = s.settled;
    if (settled.keptOn[at] != under) {
        const QRect& ink = s.ink[at];
        bool keeps = true;
        for (int y = ink.top(); keeps && y <= ink.bottom(); ++y)
            for (int x = ink.left(); keeps && x <= ink.right(); ++x)
                keeps = PixelOver(s.bits[at][y * s.stride + x], under) == under;
        settled.keptOn[at] = under;
        settled.keeps[at] = keeps;
    }
    return settled.keeps[at];
}

// Whether `n` markers would change no pixel, every picture being drawn:
// every pixel that any picture of any of them could reach already is one
// opaque colour that each picture keeps. Each centre's whole pixel is
// taken within a pixel either way of where StampIn rounds it.
inline bool GraphPainterQt::RunSettled(const PixelDevice& device, Stamps& s, const std::pair<double, double>* centres,
                                       std::size_t n)
{
    Stamps::Settled& settled = s.settled;
    if (settled.ink.isEmpty())
        return false;
    double left = (centres[0].first * device.scale + device.dx) * 4, right = left;
    double top = (centres[0].second * device.scale + device.dy) * 4, bottom = top;
    bool placed = true;
    for (std::size_t k = 0; k < n; ++k) {
        const double vx = (centres[k].first * device.scale + device.dx) * 4;
        const double vy = (centres[k].second * device.scale + device.dy) * 4;
        // Comparisons that fail for a coordinate not a number, too.
        placed &= std::abs(vx) < 1e9 && std::abs(vy) < 1e9;
        left = std::min(left, vx);
        right = std::max(right, vx);
        top = std::min(top, vy);
        bottom = std::max(bottom, vy);
    }
    if (!placed)
        return false;
    const long long x0 = static_cast<long long>(std::floor(left / 4)) - 1 - s.origin + settled.ink.left();
    const long long x1 = static_cast<long long>(std::floor(right / 4)) + 1 - s.origin + settled.ink.right();
    const long long y0 = static_cast<long long>(std::floor(top / 4)) - 1 - s.origin + settled.ink.top();
    const long long y1 = static_cast<long long>(std::floor(bottom / 4)) + 1 - s.origin + settled.ink.bottom();
    if (x0 < 0 || y0 < 0 || x1 >= device.width || y1 >= device.height)
        return false;
    const std::uint32_t* row = device.bits + y0 * device.stride + x0;
    const std::uint32_t under = *row;
    if (under >> 24 != 255)
        return false;
    if (settled.allKeptOn != under) {
        bool keeps = true;
        for (int at = 0; keeps && at < 16; ++at)
            keeps = Keeps(s, at, under);
        settled.allKeptOn = under;
        settled.allKeep = keeps;
    }
    if (!settled.allKeep)
        return false;
    const int count = static_cast<int>(x1 - x0 + 1);
    for (long long y = y0; y <= y1; ++y, row += device.stride)
        if (!RowIs(row, count, under))
            return false;
    return true;
}

// Inline, so that Stamp's build for AVX2 takes it whole (an exported
// function of a position-independent build is not inlined).
// Whether every pixel a marker's picture reaches already is one opaque
// colour that the picture laid over leaves as it is (a marker on a mass of
// its own colour): laying it would change nothing.
inline bool GraphPainterQt::SettledUnder(Stamps& s, int at, const std::uint32_t* row, qsizetype stride, int rows,
                                         int count)
{
    const std::uint32_t under = *row;
    if (under >> 24 != 255 || !Keeps(s, at, under))
        return false;
    for (int y = 0; y < rows; ++y, row += stride)
        if (!RowIs(row, count, under))
            return false;
    ++PassedOver;
    return true;
}

inline bool GraphPainterQt::StampIn(const PixelDevice& device, Stamps& s, double cx, double cy)
{
    const double vx = (cx * device.scale + device.dx) * 4, vy = (cy * device.scale + device.dy) * 4;
    // Far outside the picture, or no place at all.
    if (!(std::abs(vx) < 1e9) || !(std::abs(vy) < 1e9))
        return true;
    // The nearest quarter, halves away from zero, and its whole pixel.
    auto quarter = [](double v) {
        const auto q = static_cast<long long>(v);
        const double rest = v - static_cast<double>(q);
        return q + (rest >= 0.5) - (rest <= -0.5);
    };
    const long long qx = quarter(vx), qy = quarter(vy);
    const long long ix = qx >> 2, iy = qy >> 2;
    const int subX = static_cast<int>(qx & 3), subY = static_cast<int>(qy & 3);
    QImage& picture = s.pictures[subX + 4 * subY];
    if (!s.bits[subX + 4 * subY]) {
        // Transparent room right of the marker, so that its rows can be
        // laid four pixels at a time.
        const int side = 2 * s.origin + 2, width = side + 3;
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(side) * 4;
        if (stampBytes_ + bytes > StampMemory)
            return false;
        picture = QImage(width, side, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return false;
        stampBytes_ += bytes;
        picture.fill(Qt::transparent);
        QPainter m(&picture);
        m.setRenderHint(QPainter::Antialiasing, true);
        const Stamps::Look& l = s.look;
        m.setPen(Pen(l.border, l.borderWidth * l.scale, l.borderOpacity));
        m.setBrush(l.fillOpacity > 0 ? QBrush(PenQColor(l.fill, l.fillOpacity)) : QBrush(Qt::NoBrush));
        m.drawEllipse(QPointF(s.origin + subX / 4.0, s.origin + subY / 4.0), l.w * l.scale / 2, l.h * l.scale / 2);
        m.end();
        QRect ink;
        for (int y = 0; y < side; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (row[x])
                    ink |= QRect(x, y, 1, 1);
        }
        s.ink[subX + 4 * subY] = ink;
        s.bits[subX + 4 * subY] = reinterpret_cast<const std::uint32_t*>(picture.constBits());
        s.stride = picture.bytesPerLine() / 4;
        s.settled.ink |= ink;
        ++s.settled.made;
    }
    const QRect& ink = s.ink[subX + 4 * subY];
    if (ink.isEmpty())
        return true;
    const long long left = ix - s.origin, top = iy - s.origin;
    const long long x0 = std::max<long long>(0, left + ink.left());
    const long long x1 = std::min<long long>(device.width, left + ink.right() + 1);
    const long long y0 = std::max<long long>(0, top + ink.top());
    const long long y1 = std::min<long long>(device.height, top + ink.bottom() + 1);
    if (x0 >= x1 || y0 >= y1)
        return true;
    // Rows four pixels at a time where the device has room for them: over
    // a transparent pixel leaves the device's as it is.
    const int at = subX + 4 * subY;
    const std::uint32_t* src = s.bits[at] + (y0 - top) * s.stride + (x0 - left);
    std::uint32_t* row = device.bits + y0 * device.stride + x0;
    const int count = static_cast<int>(x1 - x0), rows = static_cast<int>(y1 - y0);
    const bool fourAtATime = x0 + (count + 3) / 4 * 4 <= device.width;
    // Where the rows can be read four pixels at a time, the pixels right of
    // the marker up to a multiple of four are checked too: a stricter check,
    // without a pixel-by-pixel tail, and most markers in a mass of their own
    // colour pass it.
    if (PassOverSettled &&
        SettledUnder(s, at, row, device.stride, rows, fourAtATime ? (count + 3) / 4 * 4 : count))
        return true;
    if (fourAtATime) {
        LayPictureOver(row, device.stride, src, s.stride, rows, count);
        return true;
    }
    for (int y = 0; y < rows; ++y, row += device.stride, src += s.stride)
        for (int x = 0; x < count; ++x)
            row[x] = PixelOver(src[x], row[x]);
    return true;
}

void GraphPainterQt::DrawOvals(const std::vector<std::pair<double, double>>& centres, double w, double h, Color fill,
                               double fillOpacity, Color border, double borderOpacity, double borderWidth)
{
    if (centres.empty())
        return;
    const PixelDevice device(p_);
    Sighting* look = LookFor(device, w, h, fill, fillOpacity, border, borderOpacity, borderWidth);
    if (look)
        look->seen = true;
    Stamps* s = look ? &StampsOf(*look) : nullptr;
    bool penSet = false;
    for (std::size_t k = 0; k < centres.size(); ++k) {
        // As many as can be stamped in one go; the one that cannot is drawn.
        if (s && (k = StampFrom(device, *s, centres, k)) == centres.size())
            break;
        const auto [cx, cy] = centres[k];
        if (!penSet) {
            p_.setPen(Pen(border, borderWidth, borderOpacity));
            p_.setBrush(fillOpacity > 0 ? QBrush(PenQColor(fill, fillOpacity)) : QBrush(Qt::NoBrush));
            penSet = true;
        }
        p_.drawEllipse(QPointF(cx, cy), w / 2, h / 2);
    }
}

void GraphPainterQt::DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity, Color border,
                              double borderOpacity, double borderWidth)
{
    // A look seen once is drawn as a shape: markers that each have a look of
    // their own would cost a picture apiece.
    const PixelDevice device(p_);
    Sighting* look = LookFor(device, w, h, fill, fillOpacity, border, borderOpacity, borderWidth);
    if (look && look->seen && Stamp(device, StampsOf(*look), cx, cy))
        return;
    if (look)
        look->seen = true;
    p_.setPen(Pen(border, borderWidth, borderOpacity));
    p_.setBrush(fillOpacity > 0 ? QBrush(PenQColor(fill, fillOpacity)) : QBrush(Qt::NoBrush));
    p_.drawEllipse(QPointF(cx, cy), w / 2, h / 2);
}

void GraphPainterQt::DrawPolygon(const std::vector<std::pair<double, double>>& corners, Color fill, Color border)
{
    QPolygonF polygon;
    for (const auto& [x, y] : corners)
        polygon << QPointF(x, y);
    p_.setPen(Pen(border, 1, 100));
    p_.setBrush(PenQColor(fill));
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
    l.text = ShownText(t.Text);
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
    p_.setPen(PenQColor(t.FillColor, t.FillOpacity));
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
