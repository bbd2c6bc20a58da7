/*
 * Copies one specimen's stored state into another, turns a specimen's tristimulus values into a
 * display colour, and offers small helpers for statistics, waiting, file names and logarithms.
 * Colorimetry may still be pending on a specimen, so the copy reads its source through a
 * ValuesForReader and the swatch completes the tristimulus values before it uses them. The
 * four-value statistics get their deviation from SampleStdDev, while the array version calls
 * ColorModule. Nothing here keeps state between calls.
 */
#include "specimen/SpecModule.h"

#include "colour/ColorModule.h"
#include "common/Platform.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace SpecModule {

namespace {

// Elements 0 .. n - 1, value by value. What the source holds is copied; the
// rest of the n reads as zero there, and the destination takes memory for it
// only where it holds something to overwrite.
template <std::size_t N>
void CopyElements(const SampleArray<N>& from, SampleArray<N>& to, std::size_t n)
{
    if (n > N)
        throw std::out_of_range("Specimen array smaller than its fixed size");
    // With n = 5 and 3 values held, elements 0 to 2 are assigned, and 3 and 4 are zeroed only as
    // far as the destination still holds them.
    const SampleSpan held = from.values();
    const std::size_t copied = std::min(n, held.size());
    to.Assign(held.first(copied));
    for (std::size_t i = copied; i < std::min(n, to.held()); ++i)
        to[i] = 0.0;
}

} // namespace

void CopySpecimen(const Specimen& source, Specimen& destination)
{
    // Pending values of the source are worked out into a block that this reader, or an outer one
    // already open, holds. The reference sv below may point into that block, so the reader has to
    // outlive the last copy.
    const ValuesForReader reading(source);
    // A self-copy ends before the count check, so it does not throw even when the count is bad.
    if (&source == &destination)
        return;

    // Checked first so that a bad count leaves the destination as it was.
    const int64_t n = source.NumData;
    // A negative count copies no raw samples, though NumData itself is still copied as it stands.
    const std::size_t raw = n > 0 ? static_cast<std::size_t>(n) : 0;
    // Compares the arrays' size, not the samples held, because a source may count samples it never
    // stored and those read as zero.
    const auto fits = [raw](const Specimen& x) {
        return x.DataOriginal.size() >= raw && x.DataMax.size() >= raw && x.DataMin.size() >= raw
            && x.DataStdDev.size() >= raw;
    };
    if (!fits(source) || !fits(destination))
        throw std::out_of_range("Specimen sample count beyond its raw arrays");

    Specimen& d = destination;
    const Specimen& s = source;
    SpecimenValues& dv = d.Derived();
    // Working out pending values also fills the source's own fields such as Xt and SpecColor, so
    // this comes before those fields are copied.
    const SpecimenValues& sv = s.Derived();

    d.Id1 = s.Id1;
    d.Id2 = s.Id2;
    d.Id3 = s.Id3;
    d.Material = s.Material;
    d.Manufacturer = s.Manufacturer;
    d.Model = s.Model;
    d.SerialNumber = s.SerialNumber;
    d.ProductionDate = s.ProductionDate;
    d.Surface = s.Surface;
    d.Originator = s.Originator;
    d.Note = s.Note;
    d.Instrument = s.Instrument;
    d.InstrSerNum = s.InstrSerNum;
    d.Filter = s.Filter;
    d.Geometry = s.Geometry;
    d.Aperture = s.Aperture;
    d.Reference = s.Reference;
    d.InstrIlluminant = s.InstrIlluminant;
    d.Backing = s.Backing;
    d.AcquireDate = s.AcquireDate;
    d.AcquireNote = s.AcquireNote;
    d.Type = s.Type;
    d.NMeasurements = s.NMeasurements;
    d.DataStart = s.DataStart;
    d.DataEnd = s.DataEnd;
    d.DataInc = s.DataInc;
    d.NumData = s.NumData;

    CopyElements(s.DataOriginal, d.DataOriginal, raw);
    CopyElements(s.DataMax, d.DataMax, raw);
    CopyElements(s.DataMin, d.DataMin, raw);
    CopyElements(s.DataStdDev, d.DataStdDev, raw);

    d.Data1nm = s.Data1nm;
    d.Data1nmLinear = s.Data1nmLinear;
    // These two are set from a colour temperature and from a grid spectrum, not from a list of
    // elements, so they are assigned whole.
    dv.TMSPDRef = sv.TMSPDRef;
    dv.TMSPDTst = sv.TMSPDTst;
    CopyElements(sv.TMRfces, dv.TMRfces, Specimen::kTMSamples);
    CopyElements(sv.TMdEJab, dv.TMdEJab, Specimen::kTMSamples);
    CopyElements(sv.TMhbinaref, dv.TMhbinaref, Specimen::kTMBins);
    CopyElements(sv.TMhbinbref, dv.TMhbinbref, Specimen::kTMBins);
    CopyElements(sv.TMhbinatest, dv.TMhbinatest, Specimen::kTMBins);
    CopyElements(sv.TMhbinbtest, dv.TMhbinbtest, Specimen::kTMBins);
    CopyElements(sv.TMxref, dv.TMxref, Specimen::kTMBins);
    CopyElements(sv.TMyref, dv.TMyref, Specimen::kTMBins);
    CopyElements(sv.TMxtst, dv.TMxtst, Specimen::kTMBins);
    CopyElements(sv.TMytst, dv.TMytst, Specimen::kTMBins);
    CopyElements(sv.TMrcs, dv.TMrcs, Specimen::kTMBins);
    CopyElements(sv.TMrhs, dv.TMrhs, Specimen::kTMBins);
    CopyElements(sv.TMlcf, dv.TMlcf, Specimen::kTMBins);
    CopyElements(sv.CRIR, dv.CRIR, Specimen::kCRISamples);
    CopyElements(sv.CRIdEab, dv.CRIdEab, Specimen::kCRISamples);

    // The tristimulus values and the white lie in the specimen itself, the values derived from
    // them in the separate block. Both halves must be copied together, since nothing here
    // recomputes one from the other.
    d.Xt = s.Xt;
    d.Yt = s.Yt;
    d.Zt = s.Zt;
    dv.xc = sv.xc;
    dv.yc = sv.yc;
    dv.uprime = sv.uprime;
    dv.vprime = sv.vprime;
    d.Xn = s.Xn;
    d.Yn = s.Yn;
    d.Zn = s.Zn;
    dv.Lstar = sv.Lstar;
    dv.astar = sv.astar;
    dv.bstar = sv.bstar;
    dv.Cstarab = sv.Cstarab;
    dv.hab = sv.hab;
    dv.ustar = sv.ustar;
    dv.vstar = sv.vstar;
    dv.Cstaruv = sv.Cstaruv;
    dv.huv = sv.huv;
    dv.suv = sv.suv;
    dv.JCAM02 = sv.JCAM02;
    dv.CCAM02 = sv.CCAM02;
    dv.HCAM02 = sv.HCAM02;
    dv.aCAM02 = sv.aCAM02;
    dv.bCAM02 = sv.bCAM02;
    dv.domwave = sv.domwave;
    dv.pe = sv.pe;
    dv.SumSpectrum = sv.SumSpectrum;
    dv.Photometric = sv.Photometric;
    dv.Radiometric = sv.Radiometric;
    dv.CCT = sv.CCT;
    dv.duv = sv.duv;
    dv.CRI8 = sv.CRI8;
    dv.CRI14 = sv.CRI14;
    dv.TMRf = sv.TMRf;
    dv.TMRg = sv.TMRg;
    // The flags have to travel with the metrics: a failed TM-30 computation leaves the earlier TM
    // numbers in place, and only the flag tells that they do not apply.
    dv.CRIAvailable = sv.CRIAvailable;
    dv.TMAvailable = sv.TMAvailable;
    dv.TMSPDRefMax = sv.TMSPDRefMax;
    dv.TMSPDTstMax = sv.TMSPDTstMax;
    dv.Vdens = sv.Vdens;
    dv.ISO1dens = sv.ISO1dens;
    dv.ISO2dens = sv.ISO2dens;
    dv.AdensR = sv.AdensR;
    dv.AdensG = sv.AdensG;
    dv.AdensB = sv.AdensB;
    dv.EdensR = sv.EdensR;
    dv.EdensG = sv.EdensG;
    dv.EdensB = sv.EdensB;
    dv.IdensR = sv.IdensR;
    dv.IdensG = sv.IdensG;
    dv.IdensB = sv.IdensB;
    dv.MdensR = sv.MdensR;
    dv.MdensG = sv.MdensG;
    dv.MdensB = sv.MdensB;
    dv.TdensR = sv.TdensR;
    dv.TdensG = sv.TdensG;
    dv.TdensB = sv.TdensB;
    d.observer = s.observer;
    d.SpecColor = s.SpecColor;
    d.SpotColor = s.SpotColor;
}

Color SwatchColor(const Specimen& specimen, const std::vector<double>& monWhite,
                  const Array2D<double>& monXYZtoRGB, double monInvGamma)
{
    if (monWhite.size() < 3)
        throw std::out_of_range("Monitor white needs X, Y and Z");
    // A deferred computation may still owe Xt, Yt, Zt and the white Xn, Yn, Zn, which are written
    // together; read earlier, they could be stale.
    specimen.CompleteTristimulus();
    // F = 1 and La1 = La2 = 1000 make CMCCAT2000's degree of adaptation exactly 1.
    double X = 0, Y = 0, Z = 0;
    ColorModule::CATCMC2000(specimen.Xt, specimen.Yt, specimen.Zt,
                            specimen.Xn, specimen.Yn, specimen.Zn,
                            monWhite[0], monWhite[1], monWhite[2], 1.0, 1000.0, 1000.0, X, Y, Z);
    int64_t r = 0, g = 0, b = 0;
    // The 0 is the companding argument. The returned clipping flag is dropped, as the swatch has
    // no use for it.
    ColorModule::XYZtoRGB(X, Y, Z, monXYZtoRGB, monInvGamma, 0, r, g, b);
    return Color::RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

bool CalculateStatistics(int64_t n, const std::vector<double>& values,
                         double& mean, double& min, double& max, double& sd)
{
    // Tested before any output is written: n = 5 with 4 values returns false and the caller's
    // variables keep their contents.
    if (n > static_cast<int64_t>(values.size()))
        return false;
    // Must precede the read of values[0], which an empty vector does not have.
    if (n <= 0) {
        mean = min = max = sd = 0.0;
        return true;
    }
    double sum = 0.0;
    double lo = values[0];
    double hi = values[0];
    for (int64_t i = 0; i < n; ++i) {
        const double v = values[static_cast<std::size_t>(i)];
        sum += v;
        // A NaN after the first element loses both comparisons and leaves lo and hi alone, while a
        // NaN in element 0 stays in both. Either way the sum, and so the mean, becomes NaN.
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    mean = sum / static_cast<double>(n);
    min = lo;
    max = hi;
    sd = n > 1 ? ColorModule::StandardDeviation(values, n) : 0.0;
    return true;
}

void CalculateStatistics4(double a, double b, double c, double d,
                          double& mean, double& min, double& max, double& sd)
{
    const double sum = ((a + b) + c) + d;
    const double sumsq = ((a * a + b * b) + c * c) + d * d;
    mean = sum / 4.0;
    min = std::min(std::min(a, b), std::min(c, d));
    max = std::max(std::max(a, b), std::max(c, d));
    // For 1, 2, 3, 4 the sum is 10 and the sum of squares 30, so the variance is (30 - 100 / 4) /
    // 3 = 1.667 and the deviation about 1.29.
    sd = SampleStdDev(sum, sumsq, 4);
}

double SampleStdDev(double sum, double sumSquares, int64_t n)
{
    if (n <= 1)
        return 0.0;
    const double dn = static_cast<double>(n);
    const double variance = (sumSquares - sum * sum / dn) / (dn - 1.0);
    // The test is also false for a NaN variance, which therefore gives 0.
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

void Wait(int64_t ticks)
{
    Platform& p = platform();
    const int64_t start = p.Ticks();
    // Time that passes between the two clock readings counts towards the wait; a request of zero
    // or fewer ticks returns at once.
    const int64_t left = ticks - (p.Ticks() - start);
    if (left > 0)
        p.WaitTicks(left);
}

// "a.b.txt" gives 4, and ".txt" gives 1. The whole string is searched, so a period in a folder
// name counts when the file name has none.
int64_t FindFileExtension(const std::string& name)
{
    // Positions count characters, so UTF-8 continuation bytes do not count.
    int64_t position = 0;
    int64_t found = 0;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        // Continuation bytes have the form 10xxxxxx. An "é" of two bytes followed by ".txt" thus
        // puts the period at 2, not 3.
        if ((byte & 0xC0) != 0x80)
            ++position;
        if (ch == '.')
            found = position;
    }
    return found;
}

double Log10(double x)
{
    // The quotient can differ from std::log10 in the last bits, so exact powers of ten need not
    // give whole numbers. Zero gives minus infinity and a negative x gives NaN.
    return std::log(x) / std::log(10.0);
}

} // namespace SpecModule
