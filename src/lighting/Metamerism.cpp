/*
 * Computes how one reflecting sample looks under a test source compared with a standard light, and
 * converts both looks to monitor colours. Each function first integrates spectra to tristimulus
 * values, then adapts them to a common white, and converts to RGB last. They work on their
 * arguments alone and keep no state between calls.
 */
#include "lighting/Metamerism.h"

#include "colour/ColorModule.h"

#include <cmath>

namespace CM = ColorModule;

// All checks stand before the first write to an output, so a false result leaves the caller's
// values untouched.
bool MI_Lab(double T, const std::vector<double>& source, const std::vector<double>& sample, double& mi,
            double& Lref, double& aref, double& bref, double& Ltst, double& atst, double& btst, int64_t& Rref,
            int64_t& Gref, int64_t& Bref, int64_t& Rtst, int64_t& Gtst, int64_t& Btst, const MonitorSpace& monitor)
{
    if (T < 1000 || T > 25000)
        return false;
    std::vector<double> ref(CM::kGridSize);
    if (T < 5000)
        CM::CreatePlanckianIlluminant(T, ref);
    else
        CM::CreateDIlluminant(T, ref);

    double Xr, Yr, Zr, Xt, Yt, Zt, X1, Y1, Z1, X2, Y2, Z2;
    // The perfect diffuser reflects everything, so its tristimulus values are the white point of
    // each light.
    CM::SpectrumToXYZRefl(0, ref, CM::gperfectdiffuser, Xr, Yr, Zr);
    CM::SpectrumToXYZRefl(0, source, CM::gperfectdiffuser, Xt, Yt, Zt);
    // A dark source has no white to adapt from.
    if (!(Yr > 0) || !(Yt > 0))
        return false;
    CM::SpectrumToXYZRefl(0, ref, sample, X1, Y1, Z1);
    CM::SpectrumToXYZRefl(0, source, sample, X2, Y2, Z2);

    double L1, a1, b1, L2, a2, b2;
    CM::XYZtoLab(X1, Y1, Z1, Xr, Yr, Zr, L1, a1, b1);
    CM::XYZtoLab(X2, Y2, Z2, Xr, Yr, Zr, L2, a2, b2);
    Lref = L1, aref = a1, bref = b1;
    Ltst = L2, atst = a2, btst = b2;
    // The Euclidean distance in L*a*b*: differences of 1, 2 and 2 give an index of 3.
    mi = std::sqrt((L2 - L1) * (L2 - L1) + (a2 - a1) * (a2 - a1) + (b2 - b1) * (b2 - b1));

    const std::vector<double>& w = monitor.White;
    double X, Y, Z;
    CM::CATCMC2000(X1, Y1, Z1, Xr, Yr, Zr, w[0], w[1], w[2], 1.0, 1000, 1000, X, Y, Z);
    CM::XYZtoRGB(X, Y, Z, monitor.XYZtoRGB, monitor.InvGamma, 0, Rref, Gref, Bref);
    // Here the source's own white is the starting point, while the L*a*b* values above use the
    // reference white for both colours. The display colour therefore leaves out the tint of the
    // source itself, which the index includes.
    CM::CATCMC2000(X2, Y2, Z2, Xt, Yt, Zt, w[0], w[1], w[2], 1.0, 1000, 1000, X, Y, Z);
    CM::XYZtoRGB(X, Y, Z, monitor.XYZtoRGB, monitor.InvGamma, 0, Rtst, Gtst, Btst);
    return true;
}

void CMCCON02RGB(const std::vector<double>& sample, const std::vector<double>& source, int64_t& Rd65,
                 int64_t& Gd65, int64_t& Bd65, int64_t& Rtst, int64_t& Gtst, int64_t& Btst,
                 const MonitorSpace& monitor)
{
    std::vector<double> d65(CM::kGridSize);
    for (int i = 0; i < CM::kGridSize; ++i)
        d65[static_cast<std::size_t>(i)] = CM::gcillum(4, i);

    double Xs, Ys, Zs, Xd, Yd, Zd, Xw, Yw, Zw;
    CM::SpectrumToXYZRefl(1, source, sample, Xs, Ys, Zs);
    CM::SpectrumToXYZRefl(1, d65, sample, Xd, Yd, Zd);
    CM::SpectrumToXYZIllumAbs(source, 1, Xw, Yw, Zw);
    // A dark source has no white to scale to Y = 100.
    if (!(Yw > 0))
        return;

    static const double M[3][3] = {{0.7328, 0.4296, -0.1624}, {-0.7036, 1.6975, 0.0061}, {0.0030, 0.0136, 0.9834}};
    auto cone = [](double X, double Y, double Z, double out[3]) {
        for (int r = 0; r < 3; ++r)
            out[r] = M[r][0] * X + M[r][1] * Y + M[r][2] * Z;
    };
    double s[3], wc[3];
    cone(Xs, Ys, Zs, s);
    // The source's values are absolute, so they are scaled to Y = 100 first: 190, 200, 220 become
    // 95, 100, 110.
    cone(100 * Xw / Yw, 100, 100 * Zw / Yw, wc);
    // The D65 white of the 10° observer (94.81, 100, 107.31) in CAT02 cone space.
    const double d[3] = {95.009624, 103.696275, 107.173084};
    // Each cone signal is scaled by the ratio of the two whites. A sample equal to the source's
    // white comes out as exactly the D65 white. A zero white signal gives 0 and avoids a division
    // by zero.
    double a[3];
    for (int r = 0; r < 3; ++r)
        a[r] = wc[r] != 0 ? s[r] * d[r] / wc[r] : 0;

    // The inverse of the CAT02 matrix.
    const double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                       M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                       M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    double inv[3][3];
    // Each element is a cofactor of M with row and column exchanged, divided by the determinant.
    inv[0][0] = (M[1][1] * M[2][2] - M[1][2] * M[2][1]) / det;
    inv[0][1] = (M[0][2] * M[2][1] - M[0][1] * M[2][2]) / det;
    inv[0][2] = (M[0][1] * M[1][2] - M[0][2] * M[1][1]) / det;
    inv[1][0] = (M[1][2] * M[2][0] - M[1][0] * M[2][2]) / det;
    inv[1][1] = (M[0][0] * M[2][2] - M[0][2] * M[2][0]) / det;
    inv[1][2] = (M[0][2] * M[1][0] - M[0][0] * M[1][2]) / det;
    inv[2][0] = (M[1][0] * M[2][1] - M[1][1] * M[2][0]) / det;
    inv[2][1] = (M[0][1] * M[2][0] - M[0][0] * M[2][1]) / det;
    inv[2][2] = (M[0][0] * M[1][1] - M[0][1] * M[1][0]) / det;
    const double Xa = inv[0][0] * a[0] + inv[0][1] * a[1] + inv[0][2] * a[2];
    const double Ya = inv[1][0] * a[0] + inv[1][1] * a[1] + inv[1][2] * a[2];
    const double Za = inv[2][0] * a[0] + inv[2][1] * a[1] + inv[2][2] * a[2];

    // The first colour was computed under D65 already, so it is converted without adaptation.
    CM::XYZtoRGB(Xd, Yd, Zd, monitor.XYZtoRGB, monitor.InvGamma, 0, Rd65, Gd65, Bd65);
    CM::XYZtoRGB(Xa, Ya, Za, monitor.XYZtoRGB, monitor.InvGamma, 0, Rtst, Gtst, Btst);
}
