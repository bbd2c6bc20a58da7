#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "colour/LightMetrics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>

namespace ColorModule {

namespace {

// CIE 1960 u, v of a tristimulus triple.
void XYZto1960uv(double X, double Y, double Z, double& u, double& v)
{
    double x, y, up, vp;
    XYZtoxy(X, Y, Z, x, y);
    xytouv(x, y, up, vp);
    u = up;
    v = vp / 1.5;
}

// The c, d coordinates of the CIE 13.3 von Kries transform.
void CD(double u, double v, double& c, double& d)
{
    c = (4.0 - u - 10.0 * v) / v;
    d = (1.708 * v + 0.404 - 1.481 * u) / v;
}

} // namespace

namespace {

// The reference illuminant's own sums and both illuminants' products, which
// every sample shares.
struct Illuminants {
    double Xr = 0.0, Yr = 0.0, Zr = 0.0;
    ReflWeights ref, spd;
};

// Room a thread's lights reuse one after another, rather than fresh heap
// memory for each light.
struct CriWork {
    std::vector<double> reference = std::vector<double>(kGridSize);
    Illuminants illuminants;
};

// Made by each thread that computes a light, on its first: a thread_local
// of this size would lie in every thread's own storage, touched as it starts.
CriWork& CriThreadWork()
{
    thread_local const std::unique_ptr<CriWork> work = std::make_unique<CriWork>();
    return *work;
}

// The CIE 13.3 reference illuminant of a colour temperature: Planckian below
// 5000 K, daylight from there on.
void ReferenceIlluminant(double cct, std::vector<double>& ref)
{
    if (cct < 5000.0)
        CreatePlanckianIlluminant(cct, ref);
    else
        CreateDIlluminant(cct, ref);
}

const Illuminants& MakeIlluminants(const std::vector<double>& ref, std::span<const double> spd, Illuminants& il)
{
    il.Xr = il.Yr = il.Zr = 0.0;
    for (int n = 0; n < kGridSize; ++n) {
        il.Xr += ref[n] * gx31[n];
        il.Yr += ref[n] * gy31[n];
        il.Zr += ref[n] * gz31[n];
    }
    MakeReflWeights(0, ref, il.ref);
    MakeReflWeights(0, spd, il.spd);
    return il;
}

bool RenderSample(const Illuminants& il, double up, double vp, const XYZPair& sample, double& Duv, double& Ri,
                  double* dEout = nullptr);

} // namespace

// CIE 13.3-1995: one test colour sample under the test source and its reference.
bool CRIsingle(double cct, double up, double vp, const std::vector<double>& spd,
               const std::vector<double>& sample, double& Duv, double& Ri)
{
    if (cct < 1000.0 || cct > 25000.0)
        return false;
    if (spd.size() < static_cast<std::size_t>(kGridSize) || sample.size() < static_cast<std::size_t>(kGridSize))
        throw std::out_of_range("spectrum shorter than the 1 nm grid");
    CriWork& work = CriThreadWork();
    ReferenceIlluminant(cct, work.reference);
    const Illuminants& il = MakeIlluminants(work.reference, spd, work.illuminants);
    XYZPair xyz;
    SpectrumToXYZRefl(il.ref, il.spd, sample, xyz.Xa, xyz.Ya, xyz.Za, xyz.Xb, xyz.Yb, xyz.Zb);
    return RenderSample(il, up, vp, xyz, Duv, Ri);
}

namespace {

// The sample's tristimulus values under the reference (a) and the test source (b).
bool RenderSample(const Illuminants& il, double up, double vp, const XYZPair& sample, double& Duv, double& Ri,
                  double* dEout)
{
    const double Xr = il.Xr, Yr = il.Yr, Zr = il.Zr;
    double ur, vr;
    XYZto1960uv(Xr, Yr, Zr, ur, vr);
    const double uk = up;
    const double vk = vp / 1.5;

    double dc = std::sqrt((uk - ur) * (uk - ur) + (vk - vr) * (vk - vr));
    if (vk - vr < 0.0)
        dc = -dc;
    Duv = dc;

    double cr, dr, ck, dk;
    CD(ur, vr, cr, dr);
    CD(uk, vk, ck, dk);

    const auto& [Xri, Yri, Zri, Xki, Yki, Zki] = sample;
    double uri, vri, uki, vki;
    XYZto1960uv(Xri, Yri, Zri, uri, vri);
    XYZto1960uv(Xki, Yki, Zki, uki, vki);
    double cki, dki;
    CD(uki, vki, cki, dki);

    // Von Kries adaptation of the sample under the test source to the reference white.
    const double p = (cr / ck) * cki;
    const double q = (dr / dk) * dki;
    const double D = 16.518 + 1.481 * p - q;
    const double ukiA = (10.872 + 0.404 * p - 4.0 * q) / D;
    const double vkiA = 5.52 / D;

    // CIE 1964 U*V*W* with the reference white on both sides.
    const double third = 1.0 / 3.0;
    const double Wr = 25.0 * std::pow(Yri, third) - 17.0;
    const double Ur = 13.0 * Wr * (uri - ur);
    const double Vr = 13.0 * Wr * (vri - vr);
    const double Wk = 25.0 * std::pow(Yki, third) - 17.0;
    const double Uk = 13.0 * Wk * (ukiA - ur);
    const double Vk = 13.0 * Wk * (vkiA - vr);

    const double dE = std::sqrt((Ur - Uk) * (Ur - Uk) + (Vr - Vk) * (Vr - Vk) + (Wr - Wk) * (Wr - Wk));
    Ri = std::floor(100.0 - 4.6 * dE + 0.5);
    if (dEout)
        *dEout = dE;
    return true;
}

} // namespace

// CIE 13.3-1995 special indices R1..R14, Ra = mean of R1..R8, and the mean of all 14.
bool CRI(std::span<const double> spd, double cct, double up, double vp,
         double& Ra, double& Rmean, double& Duv, std::vector<double>& R, std::vector<double>* dE)
{
    if (R.size() < 14 || (dE && dE->size() < 14))
        throw std::out_of_range("CRI needs room for 14 special indices");
    const double rounded = std::round(cct);
    const bool inRange = rounded >= 1000.0 && rounded <= 25000.0;
    if (inRange && spd.size() < static_cast<std::size_t>(kGridSize))
        throw std::out_of_range("spectrum shorter than the 1 nm grid");
    // One reference serves all fourteen samples.
    const Illuminants* il = nullptr;
    XYZPair samples[14];
    if (inRange) {
        CriWork& work = CriThreadWork();
        ReferenceIlluminant(rounded, work.reference);
        il = &MakeIlluminants(work.reference, spd, work.illuminants);
        SamplesToXYZRefl(il->ref, il->spd, gcrisampleColumns, samples);
    }
    bool computed = false;
    for (int j = 0; j < 14; ++j) {
        R[j] = 0.0;
        double dc = 0.0, ri = 0.0, de = 0.0;
        if (inRange && RenderSample(*il, up, vp, samples[j], dc, ri, &de)) {
            R[j] = ri;
            computed = true;
        }
        if (dE)
            (*dE)[j] = de;
    }
    // A test source with negative power (daylight far below the temperatures
    // CIE defines it for) can render a sample at a negative Y, whose cube root
    // W* has none: then no index is worked out, as outside the range.
    if (computed && !std::all_of(R.begin(), R.begin() + 14, [](double r) { return std::isfinite(r); })) {
        std::fill(R.begin(), R.begin() + 14, 0.0);
        if (dE)
            std::fill(dE->begin(), dE->begin() + 14, 0.0);
        computed = false;
    }
    double sum8 = 0.0, sum14 = 0.0;
    for (int j = 0; j < 14; ++j) {
        if (j < 8)
            sum8 += R[j];
        sum14 += R[j];
    }
    Ra = sum8 / 8.0;
    Rmean = sum14 / 14.0;

    // The Duv a user reads is the distance from the Planckian locus, also where the
    // CIE reference above is a daylight illuminant.
    if (computed)
        Duv = PlanckianDuv(up, vp, cct);
    return computed;
}

} // namespace ColorModule
