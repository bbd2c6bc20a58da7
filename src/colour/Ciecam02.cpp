// CIECAM02 forward model (CIE 159:2004) with complete adaptation and Yb = 20,
// and the CMCCAT2000 chromatic adaptation transform.
#include "colour/Ciecam02.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ColorModule {
namespace {

struct Responses {
    double ra, ga, ba; // post-adaptation compressed responses R'a, G'a, B'a
};

// CAT02 adaptation to the white (D = 1), back to XYZ, Hunt-Pointer-Estévez cone
// space and the post-adaptation compression.
Responses AdaptedResponses(double X, double Y, double Z, double Rw, double Gw, double Bw, double fl)
{
    const double r = 0.7328 * X + 0.4296 * Y - 0.1624 * Z;
    const double g = -0.7036 * X + 1.6975 * Y + 0.0061 * Z;
    const double b = 0.0030 * X + 0.0136 * Y + 0.9834 * Z;
    const double rc = 100.0 * r / Rw, gc = 100.0 * g / Gw, bc = 100.0 * b / Bw;

    const double xc = 1.096124 * rc - 0.278869 * gc + 0.182745 * bc;
    const double yc = 0.454369 * rc + 0.473533 * gc + 0.072098 * bc;
    const double zc = -0.009628 * rc - 0.005698 * gc + 1.015326 * bc;

    const double rp = 0.38971 * xc + 0.68898 * yc - 0.07868 * zc;
    const double gp = -0.22981 * xc + 1.18340 * yc + 0.04641 * zc;
    const double bp = zc;

    // A negative response (a saturated colour, a monochromatic light) is compressed
    // by its magnitude and keeps its sign, as CIE 159 has it, instead of a NaN.
    auto compress = [fl](double v) {
        if (v < 0.0) {
            const double x = std::pow(fl * -v / 100.0, 0.42);
            return -400.0 * x / (27.13 + x) + 0.1;
        }
        const double x = std::pow(fl * v / 100.0, 0.42);
        return 400.0 * x / (27.13 + x) + 0.1;
    };
    return {compress(rp), compress(gp), compress(bp)};
}

// What depends only on the white and the viewing conditions, the same for
// every colour seen under them.
struct Viewing {
    double key[4] = {};  // Xw, Yw, Zw, La as their bits
    bool made = false;
    double pi = 0;
    double rw = 0, gw = 0, bw = 0;
    double fl = 0, n = 0, nbb = 0, z = 0;
    Responses w{};
    double Aw = 0;
    double chroma = 0;  // (1.64 - 0.29^n)^0.73
    double flRoot = 0;  // fl^0.25
};

// The viewing of the last two whites this thread saw (a collection's colours
// come one after another under one; TM-30 takes each sample under the
// reference and then the test source), worked out afresh for another white.
const Viewing& ViewingOf(double Xw, double Yw, double Zw, double La)
{
    thread_local Viewing kept[2];
    thread_local int newest = 0;
    const double key[4] = {Xw, Yw, Zw, La};
    for (int i : {newest, 1 - newest}) {
        if (kept[i].made && std::memcmp(key, kept[i].key, sizeof key) == 0)
            return kept[i];
    }
    newest = 1 - newest;
    Viewing& v = kept[newest];
    std::memcpy(v.key, key, sizeof key);
    v.pi = 4.0 * std::atan(1.0);

    v.rw = 0.7328 * Xw + 0.4296 * Yw - 0.1624 * Zw;
    v.gw = -0.7036 * Xw + 1.6975 * Yw + 0.0061 * Zw;
    v.bw = 0.0030 * Xw + 0.0136 * Yw + 0.9834 * Zw;

    const double k = 1.0 / (5.0 * La + 1.0);
    const double k4 = k * k * k * k;
    v.fl = 0.2 * k4 * (5.0 * La) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * La);
    v.n = 20.0 / Yw;
    v.nbb = 0.725 * std::pow(1.0 / v.n, 0.2);
    v.z = 1.48 + std::sqrt(v.n);
    v.w = AdaptedResponses(Xw, Yw, Zw, v.rw, v.gw, v.bw, v.fl);
    v.Aw = (2.0 * v.w.ra + v.w.ga + v.w.ba / 20.0 - 0.305) * v.nbb;
    v.chroma = std::pow(1.64 - std::pow(0.29, v.n), 0.73);
    v.flRoot = std::pow(v.fl, 0.25);
    v.made = true;
    return v;
}

// The correlates of XYZtoCIECAM02; ac and bc only where asked for.
template <bool cartesian>
[[gnu::always_inline]] inline void Correlates(double X, double Y, double Z, double Xw, double Yw, double Zw,
                                              double La, double c, double Nc, double& J, double& C, double& M,
                                              double& h, double& ac, double& bc)
{
    const Viewing& v = ViewingOf(Xw, Yw, Zw, La);
    const double pi = v.pi;
    const double fl = v.fl;
    const double nbb = v.nbb;
    const double ncb = nbb;
    const double z = v.z;

    const Responses s = AdaptedResponses(X, Y, Z, v.rw, v.gw, v.bw, fl);

    const double a = s.ra - 12.0 * s.ga / 11.0 + s.ba / 11.0;
    const double b = (s.ra + s.ga - 2.0 * s.ba) / 9.0;
    const double hr = std::atan2(b, a);

    h = hr * 180.0 / pi;
    if (h < 20.14)
        h += 360.0;
    if (h >= 360.0)
        h -= 360.0;

    const double et = (std::cos(h * pi / 180.0 + 2.0) + 3.8) / 4.0;
    const double A = (2.0 * s.ra + s.ga + s.ba / 20.0 - 0.305) * nbb;
    const double Aw = v.Aw;

    J = 100.0 * std::pow(A / Aw, c * z);
    const double t = 50000.0 / 13.0 * Nc * ncb * et * std::sqrt(a * a + b * b)
        / (s.ra + s.ga + 1.05 * s.ba);
    C = std::pow(t, 0.9) * std::sqrt(J / 100.0) * v.chroma;
    M = C * v.flRoot;
    if constexpr (cartesian) {
        ac = C * std::cos(hr);
        bc = C * std::sin(hr);
    }
}

} // namespace

void XYZtoCIECAM02(double X, double Y, double Z, double Xw, double Yw, double Zw,
                   double La, double c, double Nc, double /*F*/,
                   double& J, double& C, double& M, double& h, double& ac, double& bc)
{
    Correlates<true>(X, Y, Z, Xw, Yw, Zw, La, c, Nc, J, C, M, h, ac, bc);
}

void XYZtoCIECAM02JCMh(double X, double Y, double Z, double Xw, double Yw, double Zw, double La, double c,
                       double Nc, double& J, double& C, double& M, double& h)
{
    double unused = 0;
    Correlates<false>(X, Y, Z, Xw, Yw, Zw, La, c, Nc, J, C, M, h, unused, unused);
}

void CATCMC2000(double X, double Y, double Z, double Xw1, double Yw1, double Zw1,
                double Xw2, double Yw2, double Zw2, double F, double La1, double La2,
                double& Xout, double& Yout, double& Zout)
{
    auto sharpen = [](double x, double y, double z, double& r, double& g, double& b) {
        r = 0.7982 * x + 0.3389 * y - 0.1371 * z;
        g = -0.5918 * x + 1.5512 * y + 0.0406 * z;
        b = 0.0008 * x + 0.0239 * y + 0.9753 * z;
    };
    double r, g, b, rw1, gw1, bw1, rw2, gw2, bw2;
    sharpen(X, Y, Z, r, g, b);
    sharpen(Xw1, Yw1, Zw1, rw1, gw1, bw1);
    sharpen(Xw2, Yw2, Zw2, rw2, gw2, bw2);

    double d = F * (0.08 * std::log10(0.5 * (La1 + La2)) + 0.76 - 0.45 * (La1 - La2) / (La1 + La2));
    d = std::clamp(d, 0.0, 1.0);
    const double alpha = d * Yw1 / Yw2;

    const double rc = r * (alpha * rw2 / rw1 + 1.0 - d);
    const double gc = g * (alpha * gw2 / gw1 + 1.0 - d);
    const double bc = b * (alpha * bw2 / bw1 + 1.0 - d);

    Xout = 1.076450 * rc - 0.237662 * gc + 0.161212 * bc;
    Yout = 0.410964 * rc + 0.554342 * gc + 0.034694 * bc;
    Zout = -0.010954 * rc - 0.013389 * gc + 1.024343 * bc;
}

} // namespace ColorModule
