#include "colour/ColorModule.h"
#include "colour/LightMetrics.h"
#include "colour/PlanckGrid.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <mutex>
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
    const PlanckGrid& grid = GridWavelengths();
    double X = 0.0, Y = 0.0, Z = 0.0;
    for (int i = 0; i < kGridSize; ++i) {
        const double p = 1.0 / (grid.lambda5[i] * std::expm1(c2 / (grid.lambda[i] * T)));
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

// The locus between 16 and 1040 mired (every temperature the colour rendering
// searches around), as Chebyshev interpolants of PlanckianUV over pieces of 32
// mired, each made on its first use. They follow the exact points to about
// 2e-15 in u and 1e-15 in v, the rounding of the exact sums themselves.
constexpr double kTableStart = 16.0;
constexpr double kPieceWidth = 32.0;
constexpr int kPieces = 32;
constexpr int kNodes = 13;
// What the distance from a tabled point may differ from the exact one by:
// several times the largest difference seen over the table.
constexpr double kTableError = 1.0e-14;

struct LocusPiece {
    std::once_flag made;
    double u[kNodes] = {}, v[kNodes] = {};  // Chebyshev coefficients
};

LocusPiece& PieceOf(int k)
{
    static LocusPiece pieces[kPieces];
    LocusPiece& piece = pieces[k];
    std::call_once(piece.made, [&piece, k] {
        const double pi = 4.0 * std::atan(1.0);
        double fu[kNodes], fv[kNodes];
        for (int n = 0; n < kNodes; ++n) {
            const double t = std::cos(pi * (n + 0.5) / kNodes);
            PlanckianUV(1.0e6 / (kTableStart + (k + 0.5 * (t + 1.0)) * kPieceWidth), fu[n], fv[n]);
        }
        for (int j = 0; j < kNodes; ++j) {
            double su = 0.0, sv = 0.0;
            for (int n = 0; n < kNodes; ++n) {
                const double c = std::cos(pi * j * (n + 0.5) / kNodes);
                su += fu[n] * c;
                sv += fv[n] * c;
            }
            piece.u[j] = (j == 0 ? 1.0 : 2.0) * su / kNodes;
            piece.v[j] = (j == 0 ? 1.0 : 2.0) * sv / kNodes;
        }
    });
    return piece;
}

// The tabled locus point at m mired; false outside the table.
bool TabledUV(double m, double& uT, double& vT)
{
    const double at = (m - kTableStart) / kPieceWidth;
    if (!(at >= 0.0 && at < kPieces))
        return false;
    const int k = static_cast<int>(at);
    const LocusPiece& piece = PieceOf(k);
    const double t = 2.0 * (at - k) - 1.0;
    // Clenshaw's recurrence.
    double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
    for (int j = kNodes - 1; j >= 1; --j) {
        const double u0 = 2.0 * t * u1 - u2 + piece.u[j];
        const double v0 = 2.0 * t * v1 - v2 + piece.v[j];
        u2 = u1;
        u1 = u0;
        v2 = v1;
        v1 = v0;
    }
    uT = t * u1 - u2 + piece.u[0];
    vT = t * v1 - v2 + piece.v[0];
    return true;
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
    if (TabledUV(m, uT, vT))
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
// further apart than both their errors, the exact ones otherwise (also when a
// distance is not a number).
bool Nearer(Probe& a, Probe& b, double u, double v)
{
    if (a.near < b.near - 2.0 * kTableError)
        return true;
    if (b.near < a.near - 2.0 * kTableError)
        return false;
    return Exact(a, u, v) < Exact(b, u, v);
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
