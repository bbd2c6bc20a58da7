#pragma once
// The chart editors' arithmetic: the identifier of a generated patch, the
// patch grid, and the scale of the chart preview.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ChartLayout {

// The separator that the separator box's text stands for ("space" and "none"
// in any letter case; other text is taken as typed).
std::string SeparatorFromText(std::string_view boxText);

// Prefix, separator and the running number padded to `digitsText` (1 to 5)
// digits; no value when the digits are outside 1 to 5.
std::optional<std::string> ExampleId(std::string_view prefix, std::string_view separator,
                                     std::string_view numberText, std::string_view digitsText);

// A number as the editors write it without a mask: the shortest text that
// reads back to the same value, with the user's decimal separator.
std::string GeneralText(double value);

// The "Rectangular" page's request, as numbers (counts cut toward zero).
struct GridRequest {
    int64_t Columns = 0;
    int64_t Rows = 0;
    double X = 0, Y = 0;
    double Width = 0, Height = 0;
    double GapH = 0, GapV = 0;
};

// Reads the request from the fields' texts (locale-aware, no number = 0).
GridRequest ReadGridRequest(std::string_view columns, std::string_view rows, std::string_view x,
                            std::string_view y, std::string_view width, std::string_view height,
                            std::string_view gapH, std::string_view gapV);

// One press of "+" adds at most this many patches.
inline constexpr int64_t kMaxGridPatches = 10000;

// Invalid: a count, size, gap or corner out of range, or a patch whose
// position would not be a finite number.
enum class GridStatus { Ok, Invalid, TooMany };

struct GridCell {
    int64_t Row = 0, Column = 0;
    double Left = 0, Top = 0;
    int64_t Number = 0;  // the running number of this patch
};

// The cells in numbering order: row by row, or column by column.
GridStatus GenerateGrid(const GridRequest& request, int64_t firstNumber, bool byRows,
                        std::vector<GridCell>& cells);

// Pixels per chart unit of the preview; none while neither size is positive.
// A size that is not positive sets no limit on its axis.
std::optional<double> PreviewScale(int canvasWidth, int canvasHeight, double chartWidth,
                                   double chartHeight);

// A length in chart units as whole pixels (half away from zero).
int ToPixels(double length, double scale);

}  // namespace ChartLayout
