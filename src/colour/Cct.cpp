#include "colour/ColorModule.h"
#include "colour/LightMetrics.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace ColorModule {

// Robertson, A. R. (1968), JOSA 58, 1528: walk the isotemperature lines in order of
// rising reciprocal temperature and interpolate at the first sign change of the
// distance from them.
bool xytoCCT(double x, double y, double& cct)
{
    cct = -1.0;
    const double den = 6.0 * y + 1.5 - x;
    const double u = 2.0 * x / den;
    const double v = 3.0 * y / den;

    double dPrev = 0.0;
    double rPrev = 0.0;
    for (int i = 0; i <= 30; ++i) {
        const double ri = gisotemp(i, 0);
        const double ui = gisotemp(i, 1);
        const double vi = gisotemp(i, 2);
        const double ti = gisotemp(i, 3);
        const double di = ((v - vi) - ti * (u - ui)) / std::sqrt(1.0 + ti * ti);
        if (i > 0) {
            // A NaN quotient compares false, so it never counts as a sign change.
            if (dPrev / di < 0.0) {
                const double r = ri + di * (ri - rPrev) / (dPrev - di);
                cct = std::round(1.0e6 / r);
                return true;
            }
        }
        dPrev = di;
        rPrev = ri;
    }
    return false;
}

namespace {

// CIE 1960 u, v of a blackbody at T kelvin, CIE 1931 2-degree observer on the grid.
void PlanckianUV(double T, double& u, double& v)
{
    constexpr double c2 = 0.014388;
    // lambda^5 of every grid position, computed once: the search below calls this
    // a few dozen times per light source.
    static const std::vector<double> lambda5 = [] {
        std::vector<double> t(kGridSize);
        for (int i = 0; i < kGridSize; ++i)
            t[i] = std::pow((i + kGridStart) * 1.0e-9, 5);
        return t;
    }();
    double X = 0.0, Y = 0.0, Z = 0.0;
    for (int i = 0; i < kGridSize; ++i) {
        const double lambda = (i + kGridStart) * 1.0e-9;
        const double p = 1.0 / (lambda5[i] * std::expm1(c2 / (lambda * T)));
        X += p * gx31[i];
        Y += p * gy31[i];
        Z += p * gz31[i];
    }
    const double den = X + 15.0 * Y + 3.0 * Z;
    u = 4.0 * X / den;
    v = 6.0 * Y / den;
}

// The locus point of a reciprocal temperature, remembered: the search visits
// the same temperatures again whenever a light source is recomputed (every
// change of a collection's conditions), and each costs 401 exponentials.
void CachedPlanckianUV(double m, double& uT, double& vT)
{
    struct Point {
        double u, v;
    };
    constexpr std::size_t kMaxPoints = 1 << 16;
    thread_local std::unordered_map<uint64_t, Point> points;
    const uint64_t key = std::bit_cast<uint64_t>(m);
    if (const auto it = points.find(key); it != points.end()) {
        uT = it->second.u;
        vT = it->second.v;
        return;
    }
    PlanckianUV(1.0e6 / m, uT, vT);
    if (points.size() >= kMaxPoints)
        points.clear();
    points.emplace(key, Point{uT, vT});
}

double DistanceAtMired(double m, double u, double v, double& vLocus)
{
    double uT, vT;
    CachedPlanckianUV(m, uT, vT);
    vLocus = vT;
    return std::hypot(u - uT, v - vT);
}

} // namespace

double PlanckianDuv(double up, double vp, double cct)
{
    if (!(cct > 0.0))
        return 0.0;
    const double u = up;
    const double v = vp / 1.5;

    // The nearest locus point lies close to the given temperature; a golden-section
    // search in reciprocal temperature finds it without relying on how that
    // temperature was rounded.
    const double m0 = 1.0e6 / cct;
    double lo = std::max(m0 - 25.0, 0.5 * m0);
    double hi = m0 + 25.0;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double vTmp;
    double a = hi - g * (hi - lo);
    double b = lo + g * (hi - lo);
    double fa = DistanceAtMired(a, u, v, vTmp);
    double fb = DistanceAtMired(b, u, v, vTmp);
    // The distance is flat at its minimum, so 1e-4 mired leaves Duv exact to far
    // below its shown precision.
    for (int k = 0; k < 60 && hi - lo > 1.0e-4; ++k) {
        if (fa < fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - g * (hi - lo);
            fa = DistanceAtMired(a, u, v, vTmp);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + g * (hi - lo);
            fb = DistanceAtMired(b, u, v, vTmp);
        }
    }
    double vLocus;
    const double d = DistanceAtMired(0.5 * (lo + hi), u, v, vLocus);
    return v < vLocus ? -d : d;
}

} // namespace ColorModule
