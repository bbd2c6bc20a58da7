/*
 * Computes the Planckian locus in CIE 1960 u, v, either summed over the whole grid or read from
 * Chebyshev pieces fitted to those sums. A piece is made on first use and then kept, so the CIE
 * 1931 colour-matching tables must be filled before the first lookup; a later change to them would
 * not reach it.
 */
#include "colour/Planck.h"

#include <cmath>
#include <mutex>

namespace ColorModule {

void PlanckianUV(double T, double& u, double& v)
{
    constexpr double c2 = 0.014388;
    const PlanckGrid& grid = GridWavelengths();
    double X = 0.0, Y = 0.0, Z = 0.0;
    for (int i = 0; i < kGridSize; ++i) {
        // The constant c1 is left out because it cancels in the ratios u and v; expm1 keeps the
        // digits that e^x - 1 loses at small x.
        const double p = 1.0 / (grid.lambda5[i] * std::expm1(c2 / (grid.lambda[i] * T)));
        X += p * gx31[i];
        Y += p * gy31[i];
        Z += p * gz31[i];
    }
    const double den = X + 15.0 * Y + 3.0 * Z;
    u = 4.0 * X / den;
    v = 6.0 * Y / den;
}

namespace {

// Chebyshev interpolants of PlanckianUV over pieces of 32 mired, each made on
// its first use from 13 exact points. They follow the exact points to about
// 2e-15 in u and 1e-15 in v, the rounding of the exact sums themselves.
constexpr double kTableStart = kTabledLocusStart;
constexpr double kPieceWidth = 32.0;
constexpr int kPieces = static_cast<int>((kTabledLocusEnd - kTabledLocusStart) / kPieceWidth);
constexpr int kNodes = 13;
static_assert(kTableStart + kPieces * kPieceWidth == kTabledLocusEnd);

struct LocusPiece {
    std::once_flag made;
    double u[kNodes] = {}, v[kNodes] = {};  // Chebyshev coefficients
};

LocusPiece& PieceOf(int k)
{
    static LocusPiece pieces[kPieces];
    LocusPiece& piece = pieces[k];
    // Each piece has its own flag, so threads wanting the same piece wait for one to build it,
    // while different pieces can be built at once.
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

} // namespace

bool TabledPlanckianUV(double m, double& uT, double& vT)
{
    const double at = (m - kTableStart) / kPieceWidth;
    // Written so that a NaN fails too. The end is excluded: 1040 mired gives at = 32, one past the
    // last piece.
    if (!(at >= 0.0 && at < kPieces))
        return false;
    const int k = static_cast<int>(at);
    const LocusPiece& piece = PieceOf(k);
    // Maps the piece onto -1 to 1: 100 mired gives at = 2.625, so k = 2 and t = 0.25.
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

} // namespace ColorModule
