#include "collection/SpectrumDisplay.h"

#include "collection/CollectionDefaults.h"
#include "collection/ColorValues.h"
#include "graph/G2DGroup.h"
#include "graph/Graph2DCore.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// "0-1" speaks of factors, any other scale of per cent.
bool FactorWording(const CollectionDefaults& st)
{
    const std::string& scale = st.CollSpecRTScale;
    return scale.size() == 3 && scale[0] == '0' && scale[1] == '-' && scale[2] == '1';
}

// The factor that brings a maximum to 1. A maximum of 0 (or one so small that
// its reciprocal overflows) leaves the curve unscaled rather than infinite.
double Normalising(double maximum)
{
    if (!(maximum > 0))
        return 1.0;
    const double f = 1.0 / maximum;
    return std::isfinite(f) ? f : 1.0;
}

// A logarithmic axis needs a positive step; the rebuild's own log axes step
// by half a decade.
double LogStep(double step) { return step > 0 && std::isfinite(step) ? step : 0.5; }

bool IsEmissive(int64_t type) { return type == SpectrumType::Light || type == SpectrumType::Monitor; }
bool IsNonEmissive(int64_t type) { return type >= SpectrumType::Observer && type <= SpectrumType::Transmissive; }

} // namespace

void SetSpectrumVAxis(Graph2DCore& g, const CollectionDefaults& st, int64_t yAxisScaling)
{
    const double F = st.CollSpecRTScaleFactor;
    const double logMin = st.CollSpecLogScaleMin;
    const bool factor = FactorWording(st);
    if (yAxisScaling == 0) {
        g.SetScaleLimitsV(0, 4 * F);
        g.SetScaleV("linear", 0, F, F / 2, F / 10);
        g.ScaleLabelV = factor ? "Reflectance factor" : "Reflectance, %";
    } else {
        g.SetScaleLimitsV(SpecModule::Log10(logMin), SpecModule::Log10(4 * F));
        // Half of a factor of 1 is below one decade: its logarithm would step backwards.
        const double step = LogStep(SpecModule::Log10(F / 2));
        g.SetScaleV("log", SpecModule::Log10(logMin), SpecModule::Log10(F), step, step);
        g.ScaleLabelV = factor ? "Log Reflectance factor" : "Log Reflectance, %";
        g.TickMarkLabelFormatV = "-0.0###";
    }
}

std::size_t PlotCollectionSpectra(Graph2DCore& g, const std::vector<const Specimen*>& specimens,
                                  const SpectrumDisplayOptions& o, const CollectionDefaults& st)
{
    const double F = st.CollSpecRTScaleFactor;
    const double logMin = st.CollSpecLogScaleMin;
    const bool factor = FactorWording(st);

    G2DGroup group;
    std::shared_ptr<const std::vector<double>> wavelengths;
    int64_t wavelengthStart = 0, wavelengthStep = 0;
    const int64_t magIndex = g.MagnificationIndex;

    // Only specimens that have a spectrum get a curve.
    std::vector<const Specimen*> plotted;
    plotted.reserve(specimens.size());
    for (const Specimen* s : specimens)
        if (s && HasColourValues(*s))
            plotted.push_back(s);
    const std::size_t nSelected = plotted.size();

    // Survey: the selection's maxima and wavelength range, and whether it
    // mixes emissive with non-emissive spectra.
    double maxVal = -999999, maxVal1nm = -999999;
    int64_t minStart = 999999, maxEnd = -999999;
    int64_t firstType = -1;
    bool mixed = false;
    for (const Specimen* s : plotted) {
        maxVal = std::max(maxVal, s->MaxVal);
        maxVal1nm = std::max(maxVal1nm, s->MaxVal1nm);
        minStart = std::min(minStart, s->DataStart);
        maxEnd = std::max(maxEnd, s->DataEnd);
        if (firstType < 0)
            firstType = s->Type;
        if ((IsEmissive(firstType) && IsNonEmissive(s->Type)) || (IsNonEmissive(firstType) && IsEmissive(s->Type)))
            mixed = true;
    }

    if (nSelected == 0 || !o.OriginalData) {
        g.SetScaleLimitsH(380, 780);
        g.SetScaleH("linear", 380, 780, 100, 10);
    } else {
        g.SetScaleLimitsH(static_cast<double>(minStart), static_cast<double>(maxEnd));
        g.SetScaleH("linear", static_cast<double>(minStart), static_cast<double>(maxEnd), 100, 10);
    }

    std::vector<double> steps = o.Magnifications;
    g.SetMagnifications(steps, magIndex);
    g.Initialize();
    g.DeleteAllGroups();
    double plotFactor = 0;

    const double M = o.OriginalData ? maxVal : maxVal1nm;
    const double R = o.OriginalData ? maxVal1nm : maxVal;
    const double T = R <= 1 ? F : std::ceil(10 * R) / 10 * F;

    for (const Specimen* s : plotted) {
        const double ownMax = o.OriginalData ? s->MaxVal : s->MaxVal1nm;
        switch (s->Type) {
        case SpectrumType::Light:
            if (mixed) {
                plotFactor = Normalising(ownMax);
                g.SetScaleV("linear", 0, 1, 0.5, 0.1);
                g.ScaleLabelV.clear();
                g.TickMarkLabelFormatV.clear();
                break;
            }
            if (o.ScaleEmissiveLight == 0) {
                plotFactor = Normalising(ownMax);
                g.SetScaleV("linear", 0, 1, 0.5, 0.1);
            } else if (o.ScaleEmissiveLight == 1) {
                plotFactor = 1;
                g.SetScaleV("linear", 0, M, M / 2, M / 10);
            } else if (o.ScaleEmissiveLight == 2) {
                const double v = s->Data1nm[180];  // 560 nm
                plotFactor = v > 1e-08 ? 1 / v : 1;
                g.SetScaleV("linear", 0, 1, 0.5, 0.1);
            }
            if (nSelected == 1) {
                g.TickMarkLabelFormatV = "-0.00e-0";
                g.ScaleLabelV = "Emission, W/m^2";
            } else {
                g.TickMarkLabelFormatV.clear();
                g.ScaleLabelV.clear();
            }
            break;
        case SpectrumType::Monitor:
            if (mixed) {
                plotFactor = Normalising(s->MaxVal);
                g.ScaleLabelV.clear();
                g.TickMarkLabelFormatV.clear();
            } else {
                plotFactor = 1;
                g.SetScaleV("linear", 0, s->MaxVal, s->MaxVal / 2, s->MaxVal / 10);
                g.ScaleLabelV = "Emission, W/(m^2 sr)";
                g.TickMarkLabelFormatV = "-0.00e-0";
            }
            break;
        case SpectrumType::Observer:
            if (mixed) {
                plotFactor = 1;
                g.ScaleLabelV.clear();
            } else {
                plotFactor = 100;
                g.ScaleLabelV = "Relative Response, %";
            }
            break;
        case SpectrumType::Reflective:
            if (mixed) {
                plotFactor = 1;
                g.SetScaleV("linear", 0, 1, 0.5, 0.5);
                g.ScaleLabelV = "Relative Response, %";
                g.TickMarkLabelFormatV = "0.0";
            } else if (o.YAxisScaling == 0) {
                plotFactor = F;
                g.SetScaleV("linear", 0, T, 0.5 * F, 0.1 * F);
                g.ScaleLabelV = factor ? "Reflectance factor" : "Reflectance, %";
            } else {
                plotFactor = F;
                g.SetScaleV("log", SpecModule::Log10(logMin), SpecModule::Log10(T), 0.5, 0.5);
                g.ScaleLabelV = factor ? "Log Reflectance factor" : "Log Reflectance, %";
                g.TickMarkLabelFormatV = "-0.0###";
            }
            break;
        case SpectrumType::Transmissive:
            if (mixed) {
                plotFactor = 1;
                g.SetScaleV("linear", 0, 1, 0.5, 0.1);
                g.ScaleLabelV.clear();
                g.TickMarkLabelFormatV = "0.0";
            } else if (o.YAxisScaling == 0) {
                plotFactor = F;
                g.SetScaleV("linear", 0, F, 0.5 * F, 0.1 * F);
                g.ScaleLabelV = factor ? "Transmittance factor" : "Transmittance, %";
                g.TickMarkLabelFormatV = "0.0";
            } else {
                plotFactor = F;
                g.SetScaleV("log", SpecModule::Log10(logMin), SpecModule::Log10(F), 0.5, 0.5);
                g.ScaleLabelV = factor ? "Log Transmittance factor" : "Log Transmittance, %";
                g.TickMarkLabelFormatV = "-0.0###";
            }
            break;
        default:
            break;
        }

        // A value with no logarithm sits at the foot of a logarithmic axis.
        const bool logV = g.ScaleTypeV == "log";
        const double logFloor = logMin > 0 ? logMin : std::numeric_limits<double>::min();
        // Each curve is two plain arrays; curves over the same wavelengths
        // share one array of them.
        auto ys = std::make_shared<std::vector<double>>();
        auto plot = [&](double y) {
            y *= plotFactor;
            ys->push_back(logV && !(y > 0) ? logFloor : y);
        };
        group.DeleteAllPoints();
        int64_t start = 380, step = 1;
        std::size_t count = 0;
        if (o.OriginalData) {
            if (s->DataInc != 0) {
                const double span = static_cast<double>(s->DataEnd - s->DataStart) / static_cast<double>(s->DataInc);
                // No more samples than the measured spectrum holds.
                const double last = std::min(span, static_cast<double>(s->DataOriginal.size()) - 1);
                count = last >= 0 ? static_cast<std::size_t>(last) + 1 : 0;
                start = s->DataStart;
                step = s->DataInc;
                ys->reserve(count);
                for (std::size_t j = 0; j < count; ++j)
                    plot(s->DataOriginal[j]);
            }
        } else {
            count = std::min<std::size_t>(Specimen::kGridSize, s->Data1nm.size());
            ys->reserve(count);
            for (std::size_t j = 0; j < count; ++j)
                plot(s->Data1nm[j]);
        }
        if (!wavelengths || wavelengths->size() != count || start != wavelengthStart || step != wavelengthStep) {
            auto xs = std::make_shared<std::vector<double>>(count);
            for (std::size_t j = 0; j < count; ++j)
                (*xs)[j] = static_cast<double>(start + static_cast<int64_t>(j) * step);
            wavelengths = std::move(xs);
            wavelengthStart = start;
            wavelengthStep = step;
        }
        group.SetCurve(wavelengths, std::move(ys));

        const Color colour = s->DrawWithSpecColor ? s->SpecColor : s->SpotColor;
        group.LineColor = colour;
        group.FillColor = colour;
        group.LineWidth = static_cast<double>(o.LineWidth);
        group.Size = static_cast<double>(o.LineWidth);
        group.Connect = true;
        group.DrawWithGroupAttributes = true;
        group.LegendMarkerSize = 10;
        group.OutlineOpacity = 0;
        group.Name = s->Id1;

        g.ShowLegend = nSelected >= 2 && nSelected <= 4;
        g.TitleText = nSelected == 1 ? s->Id1 : std::string();

        if (o.SpectralBackground) {
            g.ShowBackgroundImage = true;
        } else {
            g.ScaleLineRectFillColor = o.BackgroundColor;
            g.ShowBackgroundImage = false;
        }
        g.AddGroup(group);
    }

    return nSelected;
}
