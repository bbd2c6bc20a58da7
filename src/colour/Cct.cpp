#include "colour/ColorModule.h"
#include "colour/LightMetrics.h"
#include "colour/Planck.h"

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

// The locus point of a reciprocal temperature, remembered: the search visits
// the same temperatures again whenever a light source is recomputed (every
// change of a collection's conditions), and each costs 401 exponentials.
void CachedPlanckianUV(double m, double& uT, double& vT)
{
    struct Point {
        double u, v;
    };
    thread_local std::unordered_map<uint64_t, Point> points;
    static_assert(sizeof(std::pair<const uint64_t, Point>) + 2 * sizeof(void*) <= kPlanckianCachePointBytes);
    const uint64_t key = std::bit_cast<uint64_t>(m);
    if (const auto it = points.find(key); it != points.end()) {
        uT = it->second.u;
        vT = it->second.v;
        return;
    }
    PlanckianUV(1.0e6 / m, uT, vT);
    if (points.size() >= kPlanckianCachePoints)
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

// A point of the search: its distance from the tabled locus, and the exact
// distance once a comparison needed it.
struct Probe {
    double m;
    double near;
    double exact = 0.0;
    bool known = false;
};

Probe ProbeAt(double m, double u, double v)
{
    double uT, vT;
    if (TabledPlanckianUV(m, uT, vT))
        return {m, std::hypot(u - uT, v - vT)};
    double vLocus;
    const double d = DistanceAtMired(m, u, v, vLocus);
    return {m, d, d, true};
}

double Exact(Probe& p, double u, double v)
{
    if (!p.known) {
        double vLocus;
        p.exact = DistanceAtMired(p.m, u, v, vLocus);
        p.known = true;
    }
    return p.exact;
}

// Whether a's exact distance is below b's: the tabled ones decide where they lie
// further apart than their errors, else the points are made exact one by one
// until the distances decide or both are exact (also where one is not a number).
bool Nearer(Probe& a, Probe& b, double u, double v)
{
    for (;;) {
        if (a.known && b.known)
            return a.exact < b.exact;
        const double da = a.known ? a.exact : a.near, db = b.known ? b.exact : b.near;
        const double ea = a.known ? 0.0 : kTabledLocusError, eb = b.known ? 0.0 : kTabledLocusError;
        if (da + ea < db - eb)
            return true;
        if (db + eb < da - ea)
            return false;
        Exact(a.known ? b : a, u, v);
    }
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
    // temperature was rounded. Each step takes the branch the exact distances
    // give, so the tabled locus changes which points are visited in no case.
    const double m0 = 1.0e6 / cct;
    double lo = std::max(m0 - 25.0, 0.5 * m0);
    double hi = m0 + 25.0;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = hi - g * (hi - lo);
    double b = lo + g * (hi - lo);
    Probe pa = ProbeAt(a, u, v);
    Probe pb = ProbeAt(b, u, v);
    // The distance is flat at its minimum, so 1e-4 mired leaves Duv exact to far
    // below its shown precision.
    for (int k = 0; k < 60 && hi - lo > 1.0e-4; ++k) {
        if (Nearer(pa, pb, u, v)) {
            hi = b;
            b = a;
            pb = pa;
            a = hi - g * (hi - lo);
            pa = ProbeAt(a, u, v);
        } else {
            lo = a;
            a = b;
            pa = pb;
            b = lo + g * (hi - lo);
            pb = ProbeAt(b, u, v);
        }
    }
    double vLocus;
    const double d = DistanceAtMired(0.5 * (lo + hi), u, v, vLocus);
    return v < vLocus ? -d : d;
}

} // namespace ColorModule
