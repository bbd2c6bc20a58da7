#include "colour/Ciecam02.h"
#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "colour/LightMetrics.h"

#include <array>
#include <cmath>
#include <memory>
#include <cstdint>
#include <stdexcept>

namespace ColorModule {

namespace {

constexpr int kSamples = 99;
constexpr int kBins = 16;

void RequireSize(std::span<const double> a, std::size_t n)
{
    if (a.size() < n)
        throw std::out_of_range("TM-30 output array too small");
}

// Fidelity scale of CIE 224:2017 (factor 6.73).
double FidelityFromDE(double dE)
{
    return 10.0 * std::log(std::exp((100.0 - 6.73 * dE) / 10.0) + 1.0);
}

// The CIECAM02 J, M, h of the samples under one white (La = 100 cd/m^2, average
// surround), all at once.
struct Appearance {
    std::array<double, kSamples> J, C, M, h;
};

void SamplesAppearance(const std::array<double, kSamples>& X, const std::array<double, kSamples>& Y,
                       const std::array<double, kSamples>& Z, double Xw, double Yw, double Zw, Appearance& out)
{
    XYZtoCIECAM02JCMh(X, Y, Z, Xw, Yw, Zw, 100.0, 0.69, 1.0, out.J, out.C, out.M, out.h);
}

// CAM02-UCS J', a', b' (c1 = 0.007, c2 = 0.0228) from CIECAM02 J, M and h.
void ToCam02Ucs(double J, double M, double h, double& Jp, double& ap, double& bp)
{
    const double pi = 4.0 * std::atan(1.0);
    Jp = 1.7 * J / (1.0 + 0.007 * J);
    const double Mp = std::log(1.0 + 0.0228 * M) / 0.0228;
    const double angle = h * pi / 180.0;
    ap = Mp * std::cos(angle);
    bp = Mp * std::sin(angle);
}

// Room a thread's lights reuse one after another instead of fresh heap blocks
// for each light.
struct Work {
    ReflWeights ref, tst;
    std::array<XYZPair, kSamples> samples;
    std::array<double, kSamples> X, Y, Z;
    Appearance reference, test;
};

// Made by each thread that computes a light, on its first: a thread_local
// of this size would lie in every thread's own storage, touched as it starts.
Work& ThreadWork()
{
    thread_local const std::unique_ptr<Work> work = std::make_unique<Work>();
    return *work;
}

// The bins that hold samples, in order.
struct UsedBins {
    std::array<int, kBins> bin{};
    std::size_t size = 0;
    const int* begin() const { return bin.data(); }
    const int* end() const { return bin.data() + size; }
};

// Area of the fan of triangles (origin, P[j], P[next]) over the bins in `used`, by
// Heron's formula; consecutive used bins are joined and the last joins the first.
double FanArea(const std::vector<double>& px, const std::vector<double>& py, const UsedBins& used)
{
    double area = 0.0;
    const std::size_t m = used.size;
    for (std::size_t k = 0; k < m; ++k) {
        const int j = used.bin[k];
        const int n = used.bin[(k + 1) % m];
        const double a = std::hypot(px[j], py[j]);
        const double b = std::hypot(px[n], py[n]);
        const double c = std::hypot(px[n] - px[j], py[n] - py[j]);
        const double s = (a + b + c) / 2.0;
        const double t = s * (s - a) * (s - b) * (s - c);
        // Rounding can take a degenerate triangle's product just below zero.
        area += t > 0.0 ? std::sqrt(t) : 0.0;
    }
    return area;
}

} // namespace

void TM30ReferenceSpectrum(double cct, std::vector<double>& spdRef)
{
    RequireSize(spdRef, kGridSize);
    // Planckian up to 4000 K, daylight from 5000 K, blended between.
    if (cct <= 4000.0) {
        CreatePlanckianIlluminant(cct, spdRef);
    } else if (cct >= 5000.0) {
        CreateDIlluminant(cct, spdRef);
    } else {
        // Kept by the thread: fresh blocks for each light of an open grew its arena page by page.
        thread_local std::vector<double> P(kGridSize), D(kGridSize);
        CreatePlanckianIlluminant(cct, P);
        CreateDIlluminant(cct, D);
        const double w = (5000.0 - cct) / 1000.0;
        for (int j = 0; j < kGridSize; ++j)
            spdRef[j] = w * P[j] + (1.0 - w) * D[j];
    }
    double Sr = 0.0;
    for (int j = 0; j < kGridSize; ++j)
        Sr += gy64[j] * spdRef[j];
    for (int j = 0; j < kGridSize; ++j)
        spdRef[j] = spdRef[j] * 100.0 / Sr;
}

void TM30TestSpectrum(std::span<const double> spd, std::span<double> spdTst)
{
    RequireSize(spd, kGridSize);
    RequireSize(spdTst, kGridSize);
    double St = 0.0;
    for (int j = 0; j < kGridSize; ++j)
        St += gy64[j] * spd[j];
    for (int j = 0; j < kGridSize; ++j)
        spdTst[j] = spd[j] * 100.0 / St;
}

// ANSI/IES TM-30-18 with the CIE 224:2017 fidelity scale: reference illuminant,
// 99 colour evaluation samples in CAM02-UCS, 16 hue bins, Rf, Rg and the local values.
bool TM30(double cct, std::span<const double> spd,
          std::vector<double>& spdRef, std::vector<double>& spdTst,
          double& spdRefMax, double& spdTstMax, double& Rf, double& Rg,
          std::vector<double>& Rfces, std::vector<double>& dEJab,
          std::vector<double>& hbinaref, std::vector<double>& hbinbref,
          std::vector<double>& hbinatest, std::vector<double>& hbinbtest,
          std::vector<double>& xref, std::vector<double>& yref,
          std::vector<double>& xtst, std::vector<double>& ytst,
          std::vector<double>& rcs, std::vector<double>& rhs, std::vector<double>& lcf)
{
    if (cct < 1000.0 || cct > 25000.0)
        return false;
    RequireSize(spd, kGridSize);
    RequireSize(spdRef, kGridSize);
    RequireSize(spdTst, kGridSize);
    RequireSize(Rfces, kSamples);
    RequireSize(dEJab, kSamples);
    for (auto* bin : {&hbinaref, &hbinbref, &hbinatest, &hbinbtest, &xref, &yref, &xtst, &ytst, &rcs, &rhs, &lcf})
        RequireSize(*bin, kBins);

    TM30ReferenceSpectrum(cct, spdRef);
    TM30TestSpectrum(spd, spdTst);
    spdRefMax = -9999999.0;
    spdTstMax = -9999999.0;
    for (int j = 0; j < kGridSize; ++j) {
        if (spdRef[j] > spdRefMax)
            spdRefMax = spdRef[j];
        if (spdTst[j] > spdTstMax)
            spdTstMax = spdTst[j];
    }

    double X, Y, Z;
    SpectrumToXYZIllumAbs(spdRef, 1, X, Y, Z);
    const double Xwr = 100.0 * X / Y, Ywr = 100.0, Zwr = 100.0 * Z / Y;
    SpectrumToXYZIllumAbs(spdTst, 1, X, Y, Z);
    const double Xwt = 100.0 * X / Y, Ywt = 100.0, Zwt = 100.0 * Z / Y;

    double sumar[kBins] = {}, sumbr[kBins] = {}, sumat[kBins] = {}, sumbt[kBins] = {};
    double sumhr[kBins] = {}, sumdE[kBins] = {};
    int64_t count[kBins] = {};
    double sumAll = 0.0;

    // Both illuminants' products serve every sample.
    Work& work = ThreadWork();
    MakeReflWeights(1, spdRef, work.ref);
    MakeReflWeights(1, spdTst, work.tst);
    SamplesToXYZRefl(work.ref, work.tst, gtcColumns, work.samples);
    for (int i = 0; i < kSamples; ++i) {
        work.X[i] = work.samples[i].Xa;
        work.Y[i] = work.samples[i].Ya;
        work.Z[i] = work.samples[i].Za;
    }
    SamplesAppearance(work.X, work.Y, work.Z, Xwr, Ywr, Zwr, work.reference);
    for (int i = 0; i < kSamples; ++i) {
        work.X[i] = work.samples[i].Xb;
        work.Y[i] = work.samples[i].Yb;
        work.Z[i] = work.samples[i].Zb;
    }
    SamplesAppearance(work.X, work.Y, work.Z, Xwt, Ywt, Zwt, work.test);
    for (int i = 0; i < kSamples; ++i) {
        double Jr, ar, br;
        const double hr = work.reference.h[i];
        ToCam02Ucs(work.reference.J[i], work.reference.M[i], hr, Jr, ar, br);
        const double f = std::floor(hr / 22.5);
        const int bin = f >= 0.0 && f < kBins ? static_cast<int>(f) : (f >= kBins ? kBins - 1 : 0);
        sumar[bin] += ar;
        sumbr[bin] += br;
        sumhr[bin] += hr;
        count[bin] += 1;

        double Jt, at, bt;
        ToCam02Ucs(work.test.J[i], work.test.M[i], work.test.h[i], Jt, at, bt);
        sumat[bin] += at;
        sumbt[bin] += bt;

        const double dJ = Jt - Jr, da = at - ar, db = bt - br;
        const double dE = std::sqrt(dJ * dJ + da * da + db * db);
        dEJab[i] = dE;
        sumAll += dE;
        sumdE[bin] += dE;
    }

    Rf = FidelityFromDE(sumAll / kSamples);
    for (int i = 0; i < kSamples; ++i)
        Rfces[i] = FidelityFromDE(dEJab[i]);

    // A bin no sample falls into has no mean: it is shown as not available and left
    // out of the gamut polygons rather than dividing by a count of zero.
    UsedBins used;
    double hmean[kBins] = {};
    for (int j = 0; j < kBins; ++j) {
        if (count[j] == 0) {
            for (auto* out : {&hbinaref, &hbinbref, &hbinatest, &hbinbtest, &xref, &yref, &xtst, &ytst, &rcs, &rhs, &lcf})
                (*out)[j] = kTMNotAvailable;
            continue;
        }
        const double n = static_cast<double>(count[j]);
        hbinaref[j] = sumar[j] / n;
        hbinbref[j] = sumbr[j] / n;
        hbinatest[j] = sumat[j] / n;
        hbinbtest[j] = sumbt[j] / n;
        hmean[j] = sumhr[j] / n;
        used.bin[used.size++] = j;
    }

    const double Ar = FanArea(hbinaref, hbinbref, used);
    const double At = FanArea(hbinatest, hbinbtest, used);
    Rg = Ar > 0.0 ? 100.0 * At / Ar : kTMNotAvailable;

    const double pi = 4.0 * std::atan(1.0);
    for (int j : used) {
        xref[j] = std::cos(hmean[j] * pi / 180.0);
        yref[j] = std::sin(hmean[j] * pi / 180.0);
        const double Cr = std::hypot(hbinaref[j], hbinbref[j]);
        const double da = (hbinatest[j] - hbinaref[j]) / Cr;
        const double db = (hbinbtest[j] - hbinbref[j]) / Cr;
        xtst[j] = da + xref[j];
        ytst[j] = db + yref[j];

        // Local shifts are projected on the fixed bin centre, not on the mean hue.
        const double theta = (11.25 + 22.5 * j) * pi / 180.0;
        rcs[j] = da * std::cos(theta) + db * std::sin(theta);
        rhs[j] = -da * std::sin(theta) + db * std::cos(theta);
        lcf[j] = FidelityFromDE(sumdE[j] / static_cast<double>(count[j]));
    }
    // A test source with negative power (daylight far below the temperatures
    // CIE defines it for) can give its white negative cone responses, whose
    // powers have no value: then there are no results, as outside the range.
    return std::isfinite(Rf) && std::isfinite(Rg);
}

} // namespace ColorModule
