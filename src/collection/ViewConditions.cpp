/*
 * Holds the table of RGB working spaces and the stateless conversions between panel texts and the
 * values behind them. The popup lists carry only names; a chosen name leads back to its numbers
 * through FindRGBSpace, so lists and table must agree apart from case. Typed numbers are truncated
 * to whole ones first, then clamped or stepped within their bounds.
 */
#include "collection/ViewConditions.h"

#include "colour/ConditionNames.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Values follow the field order of RGBSpaceParams. The white point ties a space to the lists
// below: 0.3457, 0.3585 belongs to kD50List and 0.3127, 0.329 to kD65List. The white of LCD
// matches no illuminant row handled here, so only the full list offers it. A space added here must
// also be added to the lists that should offer it.
constexpr std::array<RGBSpaceParams, 14> kViewSpaces = {{
    {"Adobe 1998", 0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.329, 2.2, 0},
    {"Apple", 0.625, 0.34, 0.28, 0.595, 0.155, 0.07, 0.3127, 0.329, 1.8, 0},
    {"Beta", 0.6888, 0.3112, 0.1986, 0.7551, 0.1265, 0.0352, 0.3457, 0.3585, 2.2, 0},
    {"CIE", 0.735, 0.265, 0.274, 0.717, 0.167, 0.009, 0.3333, 0.3333, 2.2, 0},
    {"ColorMatch", 0.63, 0.34, 0.295, 0.605, 0.15, 0.075, 0.3457, 0.3585, 1.8, 0},
    {"eciRGB v2", 0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.3457, 0.3585, 2.43, 2},
    {"HDTV", 0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 1.88, 0},
    {"LCD", 0.6147, 0.3489, 0.3041, 0.5366, 0.1309, 0.0729, 0.2806, 0.2958, 1.8, 0},
    {"NTSC", 0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.3101, 0.3162, 2.2, 0},
    {"ProPhoto", 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585, 1.8, 0},
    {"ProStar", 0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585, 2.43, 0},
    {"SMPTE-C", 0.63, 0.34, 0.31, 0.595, 0.155, 0.07, 0.3127, 0.329, 2.2, 0},
    {"sRGB", 0.64, 0.33, 0.3, 0.6, 0.15, 0.06, 0.3127, 0.329, 2.4, 1},
    {"Wide Gamut", 0.7347, 0.2653, 0.1152, 0.8264, 0.1566, 0.0177, 0.3457, 0.3585, 2.2, 0},
}};

constexpr const char* kFullList =
    "Adobe 1998,Apple,Beta,CIE,ColorMatch,eciRGB v2,HDTV,LCD,NTSC,ProPhoto,ProStar,SMPTE-C,sRGB,Wide Gamut";
// The D50 list spells two names differently; names compare without case.
constexpr const char* kD50List = "Beta,Colormatch,eciRGB V2,ProPhoto,ProStar,Wide Gamut";
constexpr const char* kD65List = "Adobe 1998,Apple,HDTV,SMPTE-C,sRGB";

// Empty pieces are kept: "a,,b" gives three parts, and an empty list gives one empty part.
std::vector<std::string> Split(std::string_view list)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        parts.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

} // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const RGBSpaceParams* FindRGBSpace(std::string_view name)
{
    for (const RGBSpaceParams& s : kViewSpaces)
        if (EqualsIgnoringCase(s.Name, name))
            return &s;
    return nullptr;
}

std::vector<std::string> RGBSpacesForIlluminant(std::string_view illuminantRow, bool linked)
{
    if (!linked)
        return Split(kFullList);
    if (EqualsIgnoringCase(illuminantRow, "C"))
        return {"NTSC"};
    if (EqualsIgnoringCase(illuminantRow, "D50"))
        return Split(kD50List);
    if (EqualsIgnoringCase(illuminantRow, "D65"))
        return Split(kD65List);
    if (EqualsIgnoringCase(illuminantRow, "E"))
        return {"CIE"};
    // A row without a list of its own offers every space, even when linked.
    return Split(kFullList);
}

std::string ObsIllumLabel(int64_t observer, int64_t illuminant, bool relative)
{
    std::string s(ObserverWord(observer));
    s += "/";
    s += IlluminantWord(illuminant);
    s += " ";
    s += relative ? "Rel." : "Abs.";
    return s;
}

// For an unknown row, out keeps its previous values, so the caller must look at the result before
// using them.
bool SurroundForRow(std::string_view row, SurroundFactors& out)
{
    if (EqualsIgnoringCase(row, "dark"))
        out = {0.525, 0.8, 0.8};
    else if (EqualsIgnoringCase(row, "dim"))
        out = {0.59, 0.9, 0.9};
    else if (EqualsIgnoringCase(row, "average"))
        out = {0.69, 1.0, 1.0};
    else
        return false;
    return true;
}

// "2.9" gives 2, "0" gives 1 and "12" gives 9.
int64_t LineWidthFromText(std::string_view text)
{
    const int64_t w = TruncateToInt64(ValLocal(text));
    return std::clamp<int64_t>(w, 1, 9);
}

std::string LineWidthStep(std::string_view text, bool up)
{
    // Each bound holds on one side only: 12 steps down to 11.
    return std::to_string(StepWhole(TruncateToInt64(ValLocal(text)), up, 1, 9));
}

// With bounds 1 and 9, up from 7 gives 8, and 8 or more gives 9; down from 3 gives 2, and 2 or
// less gives 1. The addition or subtraction on w is reached only when w is short of the bound.
int64_t StepWhole(int64_t w, bool up, int64_t lo, int64_t hi)
{
    // Compared before stepping: a text beyond 64 bits reads as the extreme value.
    if (up)
        return w >= hi - 1 ? hi : w + 1;
    return w <= lo + 1 ? lo : w - 1;
}

// The fixed first and last entries account for two of the columns, so 4 columns give "22,*,*,0";
// with 2 or fewer the loop adds nothing and the text is "22,0".
std::string ListWidthText(int columns)
{
    std::string s = "22,";
    for (int i = 0; i < columns - 2; ++i)
        s += "*,";
    return s + "0";
}
