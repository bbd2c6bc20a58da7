#include "preferences/PreferencesRules.h"

#include "app/Preferences.h"
#include "collection/ViewConditions.h"
#include "colour/RgbSpaces.h"
#include "common/NumberFormat.h"

#include <cmath>

namespace PreferencesRules {

int SurroundRowForF(double F)
{
    if (F == 0.8)
        return 0;
    if (F == 0.9)
        return 1;
    return 2;
}

std::optional<int64_t> WholeWithin(std::string_view text, int64_t lo, int64_t hi)
{
    const int64_t w = TruncateToInt64(ValLocal(text));
    if (w < lo || w > hi)
        return std::nullopt;
    return w;
}

std::optional<double> PositiveLa(std::string_view text)
{
    const double la = ValLocal(text);
    if (!std::isfinite(la) || la <= 0.0)
        return std::nullopt;
    return la;
}

std::string StoreMonitorSpace(AppState& s, const std::string& name, const std::array<double, 8>& p, double gamma)
{
    const bool custom = SameText(name, "Custom");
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
    if (!Preferences::UsableSpace(m, inv) || (!custom && !named))
        return "These primaries and white point do not give a usable RGB space.";
    const double wx = custom ? p[0] : named->xw;
    const double wy = custom ? p[1] : named->yw;

    s.MonPrimaries.assign(p.begin(), p.end());
    s.MonGamma = gamma;
    s.MonRGBName = name;
    s.MonCompand = Preferences::CompandOf(name);
    Preferences::CopyInto(s.MonXYZtoRGB, m);
    s.MonInvGamma = inv;
    s.MonWhite = {100.0 * wx / wy, 100.0, 100.0 * (1.0 - wx - wy) / wy};
    return {};
}

} // namespace PreferencesRules
