/*
 * Does the number work of the chart editors. Field texts become numbers in ReadGridRequest,
 * GenerateGrid checks them and lays out numbered cells, and ExampleId and GeneralText turn numbers
 * back into text. PreviewScale and ToPixels convert chart lengths to pixels. The functions share
 * no state.
 */
#include "charts/ChartLayout.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/NumberFormat.h"
#include "common/TextCompare.h"

namespace ChartLayout {
namespace {

}  // namespace

// An empty box and "none" both give an empty separator.
std::string SeparatorFromText(std::string_view boxText) {
    if (boxText == "-" || boxText == "_") return std::string(boxText);
    if (EqualsIgnoringCase(boxText, "space")) return " ";
    if (EqualsIgnoringCase(boxText, "none")) return {};
    return std::string(boxText);
}

std::optional<std::string> ExampleId(std::string_view prefix, std::string_view separator,
                                     std::string_view numberText, std::string_view digitsText) {
    const double digits = ValLocal(digitsText);
    // Comparing with the whole numbers also refuses fractions such as 2.5 and a NaN. For prefix A,
    // separator - and number 7, three digits make the mask 000 and the identifier A-007.
    if (digits != 1 && digits != 2 && digits != 3 && digits != 4 && digits != 5) return std::nullopt;
    const std::string mask(static_cast<std::size_t>(digits), '0');
    std::string id(prefix);
    id += separator;
    id += Format(ValLocal(numberText), mask);
    return id;
}

std::string GeneralText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // to_chars writes a point whatever the locale, so the user's separator is put in afterwards.
    for (char& c : text)
        if (c == '.') c = DecimalSeparator();
    return text;
}

// Converts only; ranges are checked in GenerateGrid.
GridRequest ReadGridRequest(std::string_view columns, std::string_view rows, std::string_view x,
                            std::string_view y, std::string_view width, std::string_view height,
                            std::string_view gapH, std::string_view gapV) {
    GridRequest r;
    r.Columns = TruncateToInt64(ValLocal(columns));
    r.Rows = TruncateToInt64(ValLocal(rows));
    r.X = ValLocal(x);
    r.Y = ValLocal(y);
    r.Width = ValLocal(width);
    r.Height = ValLocal(height);
    r.GapH = ValLocal(gapH);
    r.GapV = ValLocal(gapV);
    return r;
}

GridStatus GenerateGrid(const GridRequest& q, int64_t firstNumber, bool byRows,
                        std::vector<GridCell>& cells) {
    cells.clear();
    // A typed 1e400 reads as an infinity, which would place patches at NaN.
    if (!(q.Columns > 0 && q.Rows > 0 && FiniteAtLeast(q.X, 0) && FiniteAtLeast(q.Y, 0) && FiniteAbove(q.Width, 0) &&
          FiniteAbove(q.Height, 0) && FiniteAtLeast(q.GapH, 0) && FiniteAtLeast(q.GapV, 0)))
        return GridStatus::Invalid;
    // Dividing avoids an overflow in Columns * Rows, and the check above has already ruled out
    // zero columns. With 3 columns the limit is 10000 / 3 = 3333 rows.
    if (q.Columns > kMaxGridPatches || q.Rows > kMaxGridPatches / q.Columns) return GridStatus::TooMany;
    const double pitchH = q.Width + q.GapH;
    const double pitchV = q.Height + q.GapV;
    const int64_t outer = byRows ? q.Rows : q.Columns;
    const int64_t inner = byRows ? q.Columns : q.Rows;
    int64_t n = firstNumber;
    cells.reserve(static_cast<std::size_t>(q.Columns * q.Rows));
    for (int64_t a = 0; a < outer; ++a)
        for (int64_t b = 0; b < inner; ++b) {
            GridCell cell;
            cell.Row = byRows ? a : b;
            cell.Column = byRows ? b : a;
            // Positions count from column 0: with X 5, width 10 and gap 2, column 2 starts at 2 *
            // 12 + 5 = 29.
            cell.Left = static_cast<double>(cell.Column) * pitchH + q.X;
            cell.Top = static_cast<double>(cell.Row) * pitchV + q.Y;
            // Finite sizes and gaps can still add up past the largest double.
            if (!std::isfinite(cell.Left) || !std::isfinite(cell.Top)) {
                cells.clear();
                return GridStatus::Invalid;
            }
            cell.Number = n++;
            cells.push_back(cell);
        }
    return GridStatus::Ok;
}

std::optional<double> PreviewScale(int canvasWidth, int canvasHeight, double chartWidth,
                                   double chartHeight) {
    const double inf = std::numeric_limits<double>::infinity();
    // The smaller ratio wins so that both sides fit. A canvas of 401 by 301 and a chart of 200 by
    // 100 give 400 / 200 = 2 and 300 / 100 = 3, so the scale is 2.
    const double h = chartWidth > 0 ? (canvasWidth - 1) / chartWidth : inf;
    const double v = chartHeight > 0 ? (canvasHeight - 1) / chartHeight : inf;
    const double scale = v >= h ? h : v;
    if (!std::isfinite(scale) || scale <= 0) return std::nullopt;
    return scale;
}

int ToPixels(double length, double scale) {
    const double px = std::round(length * scale);
    // Lengths far outside the canvas are clamped so the conversion stays defined.
    constexpr double kLimit = 1e6;
    // Written as a negated comparison so that a NaN also ends up at the lower limit.
    if (!(px > -kLimit)) return static_cast<int>(-kLimit);
    if (px > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(px);
}

}  // namespace ChartLayout
