// CIECAM02 forward model (CIE 159:2004) with complete adaptation and Yb = 20,
// and the CMCCAT2000 chromatic adaptation transform.
#include "colour/Ciecam02.h"

#include "common/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ColorModule {
namespace {

struct Responses {
    double ra, ga, ba; // post-adaptation compressed responses R'a, G'a, B'a
};

// CAT02 adaptation to the white (D = 1), back to XYZ and Hunt-Pointer-Estévez
// cone space: R', G', B' before their compression.
[[gnu::always_inline]] inline void ConeResponses(double X, double Y, double Z, double Rw, double Gw, double Bw,
                                                 double& rp, double& gp, double& bp)
{
    const double r = 0.7328 * X + 0.4296 * Y - 0.1624 * Z;
    const double g = -0.7036 * X + 1.6975 * Y + 0.0061 * Z;
    const double b = 0.0030 * X + 0.0136 * Y + 0.9834 * Z;
    const double rc = 100.0 * r / Rw, gc = 100.0 * g / Gw, bc = 100.0 * b / Bw;

    const double xc = 1.096124 * rc - 0.278869 * gc + 0.182745 * bc;
    const double yc = 0.454369 * rc + 0.473533 * gc + 0.072098 * bc;
    const double zc = -0.009628 * rc - 0.005698 * gc + 1.015326 * bc;

    rp = 0.38971 * xc + 0.68898 * yc - 0.07868 * zc;
    gp = -0.22981 * xc + 1.18340 * yc + 0.04641 * zc;
    bp = zc;
}

// The post-adaptation compression in two halves around its power: what the
// power is taken of, and the response from the power x.
// A negative response (a saturated colour, a monochromatic light) is compressed
// by its magnitude and keeps its sign, as CIE 159 has it, instead of a NaN.
// The sign chooses an operand, not a branch, so that colours side by side take
// one path.
[[gnu::always_inline]] inline double CompressionBase(double v, double fl)
{
    return fl * (v < 0.0 ? -v : v) / 100.0;
}

[[gnu::always_inline]] inline double Compressed(double v, double x)
{
    return (v < 0.0 ? -400.0 : 400.0) * x / (27.13 + x) + 0.1;
}

// The compressed responses R'a, G'a, B'a of a colour under the white whose
// cone responses are Rw, Gw, Bw.
Responses AdaptedResponses(double X, double Y, double Z, double Rw, double Gw, double Bw, double fl)
{
    double rp, gp, bp;
    ConeResponses(X, Y, Z, Rw, Gw, Bw, rp, gp, bp);
    auto compress = [fl](double v) { return Compressed(v, std::pow(CompressionBase(v, fl), 0.42)); };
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
    // Above about 3.6e307 5 La overflows; there k^4 is 0 and FL is 0.1 (5 La)^(1/3).
    v.fl = std::isfinite(5.0 * La) ? 0.2 * k4 * (5.0 * La) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * La)
                                   : 0.1 * std::cbrt(5.0) * std::cbrt(La);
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

// The opponent dimensions a, b and the achromatic response A of responses s.
[[gnu::always_inline]] inline void Opponents(double ra, double ga, double ba, double nbb, double& a, double& b,
                                             double& A)
{
    a = ra - 12.0 * ga / 11.0 + ba / 11.0;
    b = (ra + ga - 2.0 * ba) / 9.0;
    A = (2.0 * ra + ga + ba / 20.0 - 0.305) * nbb;
}

// J, C, M and h from the opponent dimensions and the achromatic response;
// hr, the hue in radians, for the cartesian coordinates.
[[gnu::always_inline]] inline void FromOpponents(const Viewing& v, double ra, double ga, double ba, double a,
                                                 double b, double A, double c, double Nc, double& J, double& C,
                                                 double& M, double& h, double& hr)
{
    const double pi = v.pi;
    const double ncb = v.nbb;
    hr = std::atan2(b, a);

    h = hr * 180.0 / pi;
    if (h < 20.14)
        h += 360.0;
    if (h >= 360.0)
        h -= 360.0;

    const double et = (std::cos(h * pi / 180.0 + 2.0) + 3.8) / 4.0;
    J = 100.0 * std::pow(A / v.Aw, c * v.z);
    const double t = 50000.0 / 13.0 * Nc * ncb * et * std::sqrt(a * a + b * b)
        / (ra + ga + 1.05 * ba);
    C = std::pow(t, 0.9) * std::sqrt(J / 100.0) * v.chroma;
    M = C * v.flRoot;
}

// The correlates of XYZtoCIECAM02; ac and bc only where asked for.
template <bool cartesian>
[[gnu::always_inline]] inline void Correlates(double X, double Y, double Z, double Xw, double Yw, double Zw,
                                              double La, double c, double Nc, double& J, double& C, double& M,
                                              double& h, double& ac, double& bc)
{
    const Viewing& v = ViewingOf(Xw, Yw, Zw, La);
    const Responses s = AdaptedResponses(X, Y, Z, v.rw, v.gw, v.bw, v.fl);
    double a, b, A, hr;
    Opponents(s.ra, s.ga, s.ba, v.nbb, a, b, A);
    FromOpponents(v, s.ra, s.ga, s.ba, a, b, A, c, Nc, J, C, M, h, hr);
    if constexpr (cartesian) {
        ac = C * std::cos(hr);
        bc = C * std::sin(hr);
    }
}

// The steps of many colours that take neither a power nor an angle, a colour
// at a time in the order of their index; the compiler runs them side by side.
[[gnu::always_inline]] inline void ConesSideBySide(std::size_t n, const double* __restrict X,
                                                   const double* __restrict Y, const double* __restrict Z, double rw,
                                                   double gw, double bw, double fl, double* __restrict r,
                                                   double* __restrict g, double* __restrict b,
                                                   double* __restrict baseR, double* __restrict baseG,
                                                   double* __restrict baseB)
{
    for (std::size_t i = 0; i < n; ++i) {
        double rp, gp, bp;
        ConeResponses(X[i], Y[i], Z[i], rw, gw, bw, rp, gp, bp);
        r[i] = rp;
        g[i] = gp;
        b[i] = bp;
        baseR[i] = CompressionBase(rp, fl);
        baseG[i] = CompressionBase(gp, fl);
        baseB[i] = CompressionBase(bp, fl);
    }
}

[[gnu::always_inline]] inline void OpponentsSideBySide(std::size_t n, const double* __restrict r,
                                                       const double* __restrict g, const double* __restrict b,
                                                       const double* __restrict powerR,
                                                       const double* __restrict powerG,
                                                       const double* __restrict powerB, double nbb,
                                                       double* __restrict ra, double* __restrict ga,
                                                       double* __restrict ba, double* __restrict a,
                                                       double* __restrict bOut, double* __restrict A)
{
    for (std::size_t i = 0; i < n; ++i) {
        const double sr = Compressed(r[i], powerR[i]), sg = Compressed(g[i], powerG[i]),
                     sb = Compressed(b[i], powerB[i]);
        ra[i] = sr;
        ga[i] = sg;
        ba[i] = sb;
        Opponents(sr, sg, sb, nbb, a[i], bOut[i], A[i]);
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

// The steps without a power or an angle run over the colours side by side (and
// built for AVX-512 or AVX); each colour takes the very operations one call
// for it takes.
void XYZtoCIECAM02JCMh(std::span<const double> X, std::span<const double> Y, std::span<const double> Z,
                       double Xw, double Yw, double Zw, double La, double c, double Nc, std::span<double> J,
                       std::span<double> C, std::span<double> M, std::span<double> h)
{
    const std::size_t count = X.size();
    if (Y.size() != count || Z.size() != count || J.size() != count || C.size() != count || M.size() != count
        || h.size() != count)
        throw std::out_of_range("CIECAM02: spans of different sizes");
    const Viewing v = ViewingOf(Xw, Yw, Zw, La);
    constexpr std::size_t kBlock = 128;
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t n = std::min(kBlock, count - first);
        double cone[3][kBlock], power[3][kBlock], response[3][kBlock];
        double a[kBlock], b[kBlock], A[kBlock];
        const auto cones = [&, rw = v.rw, gw = v.gw, bw = v.bw, fl = v.fl, x = X.data() + first,
                            y = Y.data() + first, z = Z.data() + first] {
            ConesSideBySide(n, x, y, z, rw, gw, bw, fl, cone[0], cone[1], cone[2], power[0], power[1], power[2]);
        };
        Dispatch::Run<Dispatch::Extension::Avx512>(cones, [&] { Dispatch::Run<Dispatch::Extension::Avx>(cones); });
        for (int k = 0; k < 3; ++k)
            for (std::size_t i = 0; i < n; ++i)
                power[k][i] = std::pow(power[k][i], 0.42);
        const auto opponents = [&, nbb = v.nbb] {
            OpponentsSideBySide(n, cone[0], cone[1], cone[2], power[0], power[1], power[2], nbb, response[0],
                                response[1], response[2], a, b, A);
        };
        Dispatch::Run<Dispatch::Extension::Avx512>(opponents,
                                                   [&] { Dispatch::Run<Dispatch::Extension::Avx>(opponents); });
        for (std::size_t i = 0; i < n; ++i) {
            double hr;
            FromOpponents(v, response[0][i], response[1][i], response[2][i], a[i], b[i], A[i], c, Nc, J[first + i],
                          C[first + i], M[first + i], h[first + i], hr);
        }
    }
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
