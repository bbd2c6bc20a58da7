/*
 * Parses and checks what is typed into preference fields and computes the values to store, without
 * touching a widget. Refusals are returned as message text, an empty string meaning accepted.
 * Monitor fields pass through two stages: each text is read to a number by its index, then all of
 * them together are turned into a complete monitor space, which is stored as a whole or not at
 * all.
 */
#include "preferences/PreferencesRules.h"

#include "collection/ViewConditions.h"
#include "colour/RgbSpaces.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace PreferencesRules {

int SurroundRowForF(double F)
{
    if (F == 0.8)
        return 0;
    if (F == 0.9)
        return 1;
    // The comparisons above are exact, so any other F, 0.85 for instance, shows as the last row.
    return 2;
}

int64_t WholeClamped(std::string_view text, int64_t lo, int64_t hi)
{
    return std::clamp(TruncateToInt64(ValLocal(text)), lo, hi);
}

std::string PushZones(std::array<double, 4>& limits, int k, double v)
{
    const double below = k == 0 ? 0.0 : limits[static_cast<std::size_t>(k - 1)];
    if (!FiniteAbove(v, below))
        return k == 0 ? std::string("The difference zone value must be greater than 0.")
                      : "The difference zone value must be greater than " + Format(below, "#0.00");
    // Works on a copy and compares with the old limits, which the gaps are taken from. With limits
    // 1, 2, 3, 4 and k = 1, a v of 2.5 stays below 3 and moves nothing else, while 3.5 reaches it
    // and gives 1, 3.5, 4.5, 5.5.
    std::array<double, 4> next = limits;
    next[static_cast<std::size_t>(k)] = v;
    for (std::size_t j = static_cast<std::size_t>(k) + 1; j < 4; ++j) {
        if (next[j - 1] < limits[j])
            break;
        next[j] = (limits[j] - limits[j - 1]) + next[j - 1];
    }
    limits = next;
    return {};
}

bool ReadWholeNumber(std::string_view text, double& value)
{
    std::size_t i = 0, end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    const std::string_view t = text.substr(i, end - i);
    std::size_t p = 0;
    if (p < t.size() && (t[p] == '+' || t[p] == '-'))
        ++p;
    // Digits on both sides of the separator are counted together, so one side may be empty, but a
    // lone sign or separator is refused.
    std::size_t digits = 0;
    while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p])))
        ++p, ++digits;
    if (p < t.size() && t[p] == DecimalSeparator()) {
        ++p;
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p])))
            ++p, ++digits;
    }
    if (digits == 0)
        return false;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < t.size() && (t[p] == '+' || t[p] == '-'))
            ++p;
        std::size_t exponent = 0;
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p])))
            ++p, ++exponent;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (exponent == 0)
            return false;
    }
    if (p != t.size())
        return false;
    value = ValLocal(t);
    return std::isfinite(value);
}

bool ReadMonitorNumber(std::string_view text, double& value)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return ReadWholeNumber(text, value);
    std::string digits;
    for (char c : text)
        if (c != ',')
            digits += c;
    double read = 0;
    if (!ReadWholeNumber(digits, read))
        return false;
    // For "0,64" the digits read are 064 and two characters follow the comma, so 64 / 100 = 0.64.
    value = read / std::pow(10.0, static_cast<double>(text.size() - comma - 1));
    return true;
}

namespace {

constexpr const char* ChannelNames[] = {"white", "red", "green", "blue"};

std::string CoordinateName(int channel, bool isY)
{
    return std::string("The ") + ChannelNames[channel] + " " + (isY ? "y" : "x");
}

} // namespace

std::string ReadMonitorField(std::size_t index, std::string_view text, double& value)
{
    if (ReadMonitorNumber(text, value))
        return {};
    if (index == MonitorGammaField)
        return "The gamma value must be greater than 0.0";
    // The index encodes channel and column: 5 gives channel 2 and an odd remainder, hence "The
    // green y".
    return CoordinateName(static_cast<int>(index / 2), index % 2 == 1) + " value must be a number";
}

std::string CheckChromaticity(int channel, bool isY, double value, double other)
{
    const std::string name = CoordinateName(channel, isY);
    if (value < 0.0)
        return name + " value must be greater than or equal to 0";
    // White alone needs a y above 0, because StoreMonitorSpace divides by it to scale the white to
    // Y = 100.
    if (channel == 0 && isY && value == 0.0)
        return "The white y value must be greater than 0";
    if (value + other > 1.0)
        return std::string("The ") + ChannelNames[channel] + " x and y values must not add up to more than 1";
    return {};
}

std::optional<double> PositiveLa(std::string_view text)
{
    const double la = ValLocal(text);
    if (!FiniteAbove(la, 0))
        return std::nullopt;
    return la;
}

std::string StoreMonitorSpace(MonitorProfile& s, const std::string& name, const std::array<double, 8>& p, double gamma)
{
    const bool custom = EqualsIgnoringCase(name, "Custom");
    if (p[1] == 0.0)
        return "The white point's y must not be 0.";
    if (custom) {
        std::string message = ColorModule::CheckCustomRGBSpace(p[2], p[3], p[4], p[5], p[6], p[7], p[0], p[1], gamma);
        if (!message.empty())
            return message;
    }
    Array2D<double> m(3, 3);
    double inv = 0;
    ColorModule::CreateXYZtoRGBMatrix(name, p[2], p[3], p[4], p[5], p[6], p[7], p[0], p[1], gamma, m, inv);
    // A named space brings its own white; only "Custom" takes the fields' one.
    const RGBSpaceParams* named = FindRGBSpace(name);
    // The last check before the profile is written: up to here only locals have changed. It also
    // guarantees that named is not null where a space other than "Custom" reads its white below.
    if (!ColorModule::UsableSpace(m, inv) || (!custom && !named))
        return "These primaries and white point do not give a usable RGB space.";
    const double wx = custom ? p[0] : named->xw;
    const double wy = custom ? p[1] : named->yw;

    s.MonPrimaries.assign(p.begin(), p.end());
    s.MonGamma = gamma;
    s.MonRGBName = name;
    s.MonCompand = ColorModule::CompandOf(name);
    ColorModule::CopyInto(s.MonXYZtoRGB, m);
    s.MonInvGamma = inv;
    // XYZ of the white from its x and y, scaled to Y = 100: 0.3127 and 0.3290 give about 95.05,
    // 100, 108.91.
    s.MonWhite = {100.0 * wx / wy, 100.0, 100.0 * (1.0 - wx - wy) / wy};
    return {};
}

} // namespace PreferencesRules
