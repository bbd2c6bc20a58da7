#include "graph/GraphDataDrawing.h"

#include <cmath>
#include <utility>
#include <span>
#include <vector>

bool ClipSegment(double x1, double y1, double x2, double y2, double minH, double maxH, double minV, double maxV,
                 double& cx1, double& cy1, double& cx2, double& cy2)
{
    auto code = [&](double x, double y) {
        int c = 0;
        if (x < minH)
            c = 1;
        else if (x > maxH)
            c = 2;
        if (y < minV)
            c += 4;
        else if (y > maxV)
            c += 8;
        return c;
    };
    // Moves (x, y) onto the first edge its code names, along the line to the
    // other end. A zero difference means the segment runs parallel to that
    // edge wholly beyond it: nothing of it is inside.
    auto move = [&](double& x, double& y, int c, double dx, double dy) {
        if (c & 8) {
            if (dy == 0)
                return false;
            x = x + dx * (maxV - y) / dy;
            y = maxV;
        } else if (c & 4) {
            if (dy == 0)
                return false;
            x = x + dx * (minV - y) / dy;
            y = minV;
        } else if (c & 2) {
            if (dx == 0)
                return false;
            y = y + dy * (maxH - x) / dx;
            x = maxH;
        } else if (c & 1) {
            if (dx == 0)
                return false;
            y = y + dy * (minH - x) / dx;
            x = minH;
        }
        return true;
    };
    bool result = false;
    // Each pass puts at least one end on an edge; a handful always settles it.
    for (int pass = 0; pass < 16; ++pass) {
        const int c1 = code(x1, y1);
        const int c2 = code(x2, y2);
        if (c1 & c2)
            break;
        if ((c1 | c2) == 0) {
            result = true;
            break;
        }
        if (c1 != 0 && !move(x1, y1, c1, x2 - x1, y2 - y1))
            break;
        if (c2 != 0 && !move(x2, y2, c2, x2 - x1, y2 - y1))
            break;
    }
    cx1 = x1;
    cy1 = y1;
    cx2 = x2;
    cy2 = y2;
    return result;
}

namespace {

// The picture ends of a segment cut to window 1; false when nothing of it
// is drawn.
bool SegmentEnds(const GraphDataFrame& f, double x1, double y1, double x2, double y2, GraphLine& line)
{
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    if (!ClipSegment(x1, y1, x2, y2, f.WindowMinH, f.WindowMaxH, f.WindowMinV, f.WindowMaxV, cx1, cy1, cx2, cy2))
        return false;
    // A point with no finite position (the logarithm of 0) is never drawn.
    if (!std::isfinite(cx1) || !std::isfinite(cy1) || !std::isfinite(cx2) || !std::isfinite(cy2))
        return false;
    f.Map(cx1, cy1, line.X1, line.Y1);
    f.Map(cx2, cy2, line.X2, line.Y2);
    return true;
}

} // namespace

void DrawDataSegment(GraphPainter& painter, const GraphDataFrame& f, double x1, double y1, double x2, double y2,
                     Color color, double width, double opacity, double* outEnds)
{
    GraphLine l;
    if (!SegmentEnds(f, x1, y1, x2, y2, l))
        return;
    painter.DrawLine(l.X1, l.Y1, l.X2, l.Y2, color, width, opacity);
    if (outEnds) {
        outEnds[0] = l.X1;
        outEnds[1] = l.Y1;
        outEnds[2] = l.X2;
        outEnds[3] = l.Y2;
        outEnds[4] = 1;
    }
}

void DrawArrowHead(GraphPainter& painter, double onePoint, double x1, double y1, double x2, double y2, double setBack,
                   double headLength, double headWidth, Color fillColor, Color outlineColor)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double L = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction to point along.
    if (!(L > 0) || !std::isfinite(L))
        return;
    const double ux = dx / L;
    const double uy = dy / L;
    const double d1 = L - setBack;
    const double d2 = L - headLength * onePoint - setBack;
    const double w = headWidth * onePoint / 2;
    auto corner = [](double v) { return static_cast<double>(static_cast<float>(std::round(v))); };
    const std::vector<std::pair<double, double>> corners = {
        {corner(x1 + d1 * ux), corner(y1 + d1 * uy)},
        {corner(x1 + d2 * ux + w * uy), corner(y1 + d2 * uy - w * ux)},
        {corner(x1 + d2 * ux - w * uy), corner(y1 + d2 * uy + w * ux)},
    };
    for (const auto& [cx, cy] : corners)
        if (!std::isfinite(cx) || !std::isfinite(cy))
            return;
    painter.DrawPolygon(corners, fillColor, outlineColor);
}

namespace {

// The samples of a group, whether held as points or as a curve.
class GroupSamples {
public:
    // A curve that makes its values makes them into `room`.
    GroupSamples(const G2DGroup& g, std::vector<double>& room)
        : g_(g), curve_(g.HasCurve()), n_(curve_ ? g.CurveSize() : g.Group.size())
    {
        if (curve_)
            ys_ = g.CurveY.Read(room);
    }
    std::size_t size() const { return n_; }
    double X(std::size_t i) const { return curve_ ? (*g_.CurveX)[i] : g_.Group[i].X; }
    double Y(std::size_t i) const { return curve_ ? ys_[i] : g_.Group[i].Y; }
    bool Visible(std::size_t i) const { return curve_ || g_.Group[i].Visible; }
    std::size_t NextVisible(std::size_t from) const
    {
        for (std::size_t k = from; k < n_; ++k)
            if (Visible(k))
                return k;
        return n_;
    }
    // The point whose marker attributes sample i takes; a curve's samples
    // take the group's.
    bool GroupMarker() const { return curve_ || g_.DrawWithGroupAttributes; }
    const G2DPoint& Point(std::size_t i) const { return g_.Group[i]; }
    double OwnSize(std::size_t i) const { return curve_ ? g_.Size : g_.Group[i].Size; }

private:
    const G2DGroup& g_;
    bool curve_;
    std::size_t n_;
    std::span<const double> ys_;
};

// What drawing a group works in, kept from group to group: a large graph
// draws many of them, each as long as the last.
struct GroupRoom {
    std::vector<double> values, otherValues;
    std::vector<std::pair<double, double>> mapped, centres;
    std::vector<char> inside;
    std::vector<GraphLine> lines;
    // The columns of the samples of the last curve's wavelengths, and
    // whether each lies inside window 1: the next curve over the same array
    // of them (the groups are alive and unchanged while drawn) maps the same.
    const std::vector<double>* columnsOf = nullptr;
    std::vector<double> columns;
    std::vector<char> columnInside;
};

void DrawGroup(GraphPainter& painter, const GraphDataFrame& f, const std::vector<G2DGroup>& list, std::size_t index,
               bool barsAllowed, GroupRoom& room)
{
    const G2DGroup& g = list[index];
    const GroupSamples pts(g, room.values);
    const double onePoint = f.OnePoint;

    // Each sample inside window 1 is mapped once, for its lines and its marker.
    std::vector<std::pair<double, double>>& mapped = room.mapped;
    std::vector<char>& inside = room.inside;
    mapped.assign(pts.size(), {0.0, 0.0});
    inside.assign(pts.size(), 0);
    if (g.HasCurve()) {
        if (room.columnsOf != g.CurveX.get() || room.columns.size() != pts.size()) {
            room.columns.resize(pts.size());
            room.columnInside.resize(pts.size());
            for (std::size_t j = 0; j < pts.size(); ++j) {
                room.columns[j] = f.MapH(pts.X(j));
                room.columnInside[j] = f.InsideH(pts.X(j));
            }
            room.columnsOf = g.CurveX.get();
        }
        for (std::size_t j = 0; j < pts.size(); ++j) {
            if (!room.columnInside[j] || !f.InsideV(pts.Y(j)))
                continue;
            inside[j] = 1;
            mapped[j] = {room.columns[j], f.MapV(pts.Y(j))};
        }
    } else {
        for (std::size_t j = 0; j < pts.size(); ++j) {
            if (!pts.Visible(j) || !f.Inside(pts.X(j), pts.Y(j)))
                continue;
            inside[j] = 1;
            f.Map(pts.X(j), pts.Y(j), mapped[j].first, mapped[j].second);
        }
    }

    // The connecting lines share one look and go in one batch, as do the
    // markers when they take the group's attributes. A line between two
    // samples inside needs no cutting: its ends are the samples' pixels.
    if (g.Connect) {
        const std::size_t first = pts.NextVisible(0);
        if (first < pts.size()) {
            std::vector<GraphLine>& lines = room.lines;
            lines.clear();
            GraphLine line;
            std::size_t previous = first;
            auto join = [&](std::size_t a, std::size_t b) {
                if (inside[a] && inside[b])
                    lines.push_back({mapped[a].first, mapped[a].second, mapped[b].first, mapped[b].second});
                else if (SegmentEnds(f, pts.X(a), pts.Y(a), pts.X(b), pts.Y(b), line))
                    lines.push_back(line);
            };
            for (std::size_t j = first + 1; j < pts.size(); ++j) {
                if (!pts.Visible(j))
                    continue;
                join(previous, j);
                previous = j;
            }
            if (g.JoinEnds)
                join(previous, first);
            painter.DrawLines(lines, g.LineColor, g.LineWidth * onePoint, g.LineOpacity);
        }
    }

    // A pair group past the end of the list has no points to pair with.
    if (g.Pair && g.PairGroup >= 0 && g.PairGroup < static_cast<int64_t>(list.size())) {
        const GroupSamples other(list[static_cast<std::size_t>(g.PairGroup)], room.otherValues);
        std::size_t a = pts.NextVisible(0);
        std::size_t b = other.NextVisible(0);
        while (a < pts.size() && b < other.size()) {
            double ends[5] = {0, 0, 0, 0, 0};
            DrawDataSegment(painter, f, pts.X(a), pts.Y(a), other.X(b), other.Y(b), g.PairLineColor,
                            g.PairLineWidth * onePoint, g.PairLineOpacity, ends);
            if (ends[4] != 0 && g.Arrows)
                DrawArrowHead(painter, onePoint, ends[0], ends[1], ends[2], ends[3], pts.OwnSize(a) * onePoint / 2,
                              g.ArrowLength, g.ArrowWidth, g.PairLineColor, g.PairLineColor);
            a = pts.NextVisible(a + 1);
            b = other.NextVisible(b + 1);
        }
    }

    const bool bars = barsAllowed && (f.BarsH || f.BarsV);
    const bool useGroup = pts.GroupMarker();
    std::vector<std::pair<double, double>>& centres = room.centres;
    centres.clear();
    for (std::size_t j = 0; j < pts.size(); ++j) {
        if (!inside[j])
            continue;
        const double px = mapped[j].first, py = mapped[j].second;
        const G2DPoint* p = useGroup ? nullptr : &pts.Point(j);
        if (bars) {
            double bx = 0, by = 0;
            f.Map(0, 0, bx, by);
            const double x1 = f.BarsH ? px : bx;
            const double y1 = f.BarsH ? by : py;
            painter.DrawLine(x1, y1, px, py, p ? p->OutlineColor : g.OutlineColor,
                             (p ? p->OutlineWidth : g.OutlineWidth) * onePoint,
                             p ? p->OutlineOpacity : g.OutlineOpacity);
        } else if (!p) {
            centres.emplace_back(px, py);
        } else {
            const double size = p->Size * onePoint;
            painter.DrawOval(px, py, size, size, p->FillColor, p->FillOpacity, p->OutlineColor, p->OutlineOpacity,
                             p->OutlineWidth * onePoint);
        }
    }
    if (!centres.empty()) {
        const double size = g.Size * onePoint;
        painter.DrawOvals(centres, size, size, g.FillColor, g.FillOpacity, g.OutlineColor, g.OutlineOpacity,
                          g.OutlineWidth * onePoint);
    }
}

} // namespace

void DrawDataGroups(GraphPainter& painter, const GraphDataFrame& frame, const std::vector<G2DGroup>& list,
                    std::size_t begin, std::size_t end, bool barsAllowed, std::stop_token stop)
{
    end = std::min(end, list.size());
    GroupRoom room;
    for (std::size_t i = begin; i < end; ++i) {
        if (stop.stop_requested())
            return;
        if (list[i].Visible)
            DrawGroup(painter, frame, list, i, barsAllowed, room);
    }
}

std::size_t DataSampleCount(const std::vector<G2DGroup>& list)
{
    std::size_t n = 0;
    for (const G2DGroup& g : list)
        if (g.Visible)
            n += g.HasCurve() ? g.CurveSize() : g.Group.size();
    return n;
}
