#include "collection/SpectrumDisplay.h"

#include "collection/CollectionDefaults.h"
#include "collection/ColorValues.h"
#include "graph/G2DGroup.h"
#include "graph/Graph2DCore.h"
#include "specimen/SpecModule.h"
#include "common/ParallelFor.h"
#include "specimen/Specimen.h"
#include "common/ShownText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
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

// What one curve's scale sets on the vertical axis, and the curve's plot
// factor.
struct SpectraPlot::CurveScale {
    double factor = 0;
    bool setScale = false;
    std::string type;
    double minimum = 0, maximum = 0, major = 0, minor = 0;
    std::optional<std::string> label, format;

    void Linear(double lo, double hi, double mj, double mn) { Set("linear", lo, hi, mj, mn); }
    void Set(const char* t, double lo, double hi, double mj, double mn)
    {
        setScale = true;
        type = t;
        minimum = lo;
        maximum = hi;
        major = mj;
        minor = mn;
    }
    // Whether it sets on the axis what `o` sets: setting the same again
    // changes nothing.
    bool SetsAs(const CurveScale& o) const
    {
        return setScale == o.setScale && type == o.type && minimum == o.minimum && maximum == o.maximum &&
               major == o.major && minor == o.minor && label == o.label && format == o.format;
    }
    void ApplyTo(Graph2DCore& g) const
    {
        if (setScale)
            g.SetScaleV(type, minimum, maximum, major, minor);
        if (label)
            g.ScaleLabelV = *label;
        if (format)
            g.TickMarkLabelFormatV = *format;
    }
};

// One curve's values as the graph reads them: the specimen's grid or measured
// samples times the plot factor, raised to the foot of a logarithmic axis
// where they have no logarithm; made from what it keeps whenever read.
class SpectrumCurve final : public CurveMaker {
public:
    std::size_t size() const override { return count; }
    void Make(std::span<double> out) const override
    {
        if (grid.IsMade()) {
            const Spectrum1nm::Values made = grid.Read();
            for (std::size_t j = 0; j < count; ++j)
                out[j] = made[j] * factor;
        } else {
            for (std::size_t j = 0; j < count; ++j)
                out[j] = values[j] * factor;
        }
        if (floor)
            for (std::size_t j = 0; j < count; ++j)
                if (!(out[j] > 0))
                    out[j] = logFloor;
    }

    // The specimen's grid where it is made when read, else the `count` values themselves.
    Spectrum1nm grid;
    const double* values = nullptr;
    double factor = 0;
    double logFloor = 0;
    uint32_t count = 0;
    bool floor = false;
};

// Every curve of a plot, and what they read: the groups keep it alive.
struct SpectraPlot::Book {
    // Made in turn into room reserved for all, so none moves once made.
    std::vector<SpectrumCurve> curves;
    // Values copied, a block for each step.
    std::vector<std::unique_ptr<double[]>> blocks;
    // Specimens whose laid samples curves read where they lie.
    std::vector<std::shared_ptr<const Specimen>> kept;
};

SpectraPlot::SpectraPlot(const std::vector<const Specimen*>& specimens, const SpectrumDisplayOptions& o,
                         const CollectionDefaults& st)
    : o_(o), F_(st.CollSpecRTScaleFactor), logMin_(st.CollSpecLogScaleMin), factorWording_(FactorWording(st))
{
    // Only specimens that have a spectrum get a curve.
    plotted_.reserve(specimens.size());
    for (const Specimen* s : specimens)
        if (s && HasColourValues(*s))
            plotted_.push_back(s);
    Plot(plotted_);
}

SpectraPlot::SpectraPlot(std::vector<std::shared_ptr<Specimen>> specimens, const SpectrumDisplayOptions& o,
                         const CollectionDefaults& st)
    : o_(o), F_(st.CollSpecRTScaleFactor), logMin_(st.CollSpecLogScaleMin), factorWording_(FactorWording(st)),
      owners_(std::move(specimens))
{
    std::erase_if(owners_, [](const std::shared_ptr<Specimen>& s) { return !s || !HasColourValues(*s); });
    plotted_.reserve(owners_.size());
    for (const std::shared_ptr<Specimen>& s : owners_)
        plotted_.push_back(s.get());
    Plot(plotted_);
}

void SpectraPlot::Plot(const std::vector<const Specimen*>& specimens)
{
    // Survey: the selection's maxima and wavelength range, and whether it
    // mixes emissive with non-emissive spectra. A large selection's is taken
    // in pieces side by side (with the row's values and the raw peaks where
    // a read left them, each specimen's by one thread), the pieces' in list
    // order: a maximum is the first greatest value, as one pass finds it.
    struct Survey {
        double maxVal, maxVal1nm;
        int64_t minStart, maxEnd;
        bool emissive = false, nonEmissive = false;
    };
    const Survey start{maxVal_, maxVal1nm_, minStart_, maxEnd_};
    // The grids' peaks set only the scale of the measured data and the
    // common scale of lights; otherwise the rows' values are left to
    // whoever asks first (Select All's means, in the visit that reads each
    // grid for them), and no grid is made for the survey.
    const bool peaks = o_.OriginalData
                       || (o_.ScaleEmissiveLight == 1
                           && std::any_of(specimens.begin(), specimens.end(),
                                          [](const Specimen* s) { return s->Type == SpectrumType::Light; }));
    const auto survey = [&](std::size_t begin, std::size_t end, Survey& into) {
        for (std::size_t i = begin; i < end; ++i) {
            const Specimen* s = specimens[i];
            into.maxVal = std::max(into.maxVal, s->ValueOf(&SpecimenValues::MaxVal));
            if (peaks) {
                s->CompleteGridPeak();
                into.maxVal1nm = std::max(into.maxVal1nm, s->MaxVal1nm);
            }
            into.minStart = std::min(into.minStart, s->DataStart);
            into.maxEnd = std::max(into.maxEnd, s->DataEnd);
            into.emissive = into.emissive || IsEmissive(s->Type);
            into.nonEmissive = into.nonEmissive || IsNonEmissive(s->Type);
        }
    };
    constexpr std::size_t kPiece = 2048;
    Survey all = start;
    if (specimens.size() >= 2 * kPiece) {
        std::vector<Survey> pieces((specimens.size() + kPiece - 1) / kPiece, start);
        ParallelFor(pieces.size(), 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t p = begin; p < end; ++p)
                survey(p * kPiece, std::min(specimens.size(), (p + 1) * kPiece), pieces[p]);
        });
        for (const Survey& piece : pieces) {
            all.maxVal = std::max(all.maxVal, piece.maxVal);
            all.maxVal1nm = std::max(all.maxVal1nm, piece.maxVal1nm);
            all.minStart = std::min(all.minStart, piece.minStart);
            all.maxEnd = std::max(all.maxEnd, piece.maxEnd);
            all.emissive = all.emissive || piece.emissive;
            all.nonEmissive = all.nonEmissive || piece.nonEmissive;
        }
    } else {
        survey(0, specimens.size(), all);
    }
    maxVal_ = all.maxVal;
    maxVal1nm_ = all.maxVal1nm;
    minStart_ = all.minStart;
    maxEnd_ = all.maxEnd;
    // Against the first type that is one.
    const auto first = std::find_if(specimens.begin(), specimens.end(), [](const Specimen* s) { return s->Type >= 0; });
    if (first != specimens.end()) {
        const int64_t firstType = (*first)->Type;
        mixed_ = (IsEmissive(firstType) && all.nonEmissive) || (IsNonEmissive(firstType) && all.emissive);
    }
    // Room only: each curve is made in its step, so a large selection's
    // first pass writes none of it.
    book_ = std::make_shared<Book>();
    book_->curves.reserve(specimens.size());
    wavelengths_.reserve(specimens.size());
}

SpectraPlot::~SpectraPlot() = default;

SpectraPlot::CurveScale SpectraPlot::ScaleOf(const Specimen* s, bool withFactor) const
{
    const double F = F_;
    const double logMin = logMin_;
    const bool factor = factorWording_;
    const std::size_t nSelected = plotted_.size();
    const double M = o_.OriginalData ? maxVal_ : maxVal1nm_;
    const double R = o_.OriginalData ? maxVal1nm_ : maxVal_;
    const double T = R <= 1 ? F : std::ceil(10 * R) / 10 * F;
    const bool mixed = mixed_;
    const SpectrumDisplayOptions& o = o_;
    CurveScale c;
    double& plotFactor = c.factor;
    // Each value computed as it is asked for, none kept: a selection of
    // 100,000 holds nothing for its curves.
    const auto rawMax = [s] { return s->ValueOf(&SpecimenValues::MaxVal); };
    // Only a light's reads its grid's peak: a selection's other curves are
    // made while its rows are completed elsewhere.
    const auto ownMax = [&] {
        if (o.OriginalData)
            return rawMax();
        s->CompleteGridPeak();
        return s->MaxVal1nm;
    };
    switch (s->Type) {
    case SpectrumType::Light:
        if (mixed) {
            plotFactor = Normalising(ownMax());
            c.Linear(0, 1, 0.5, 0.1);
            c.label = "";
            c.format = "";
            break;
        }
        if (o.ScaleEmissiveLight == 0) {
            plotFactor = Normalising(ownMax());
            c.Linear(0, 1, 0.5, 0.1);
        } else if (o.ScaleEmissiveLight == 1) {
            plotFactor = 1;
            c.Linear(0, M, M / 2, M / 10);
        } else if (o.ScaleEmissiveLight == 2) {
            const double v = withFactor ? s->Data1nm.Read()[180] : 0;  // 560 nm
            plotFactor = v > 1e-08 ? 1 / v : 1;
            c.Linear(0, 1, 0.5, 0.1);
        }
        if (nSelected == 1) {
            c.format = "-0.00e-0";
            c.label = "Emission, W/m^2";
        } else {
            c.format = "";
            c.label = "";
        }
        break;
    case SpectrumType::Monitor:
        if (mixed) {
            plotFactor = Normalising(rawMax());
            c.label = "";
            c.format = "";
        } else {
            plotFactor = 1;
            c.Linear(0, rawMax(), rawMax() / 2, rawMax() / 10);
            c.label = "Emission, W/(m^2 sr)";
            c.format = "-0.00e-0";
        }
        break;
    case SpectrumType::Observer:
        if (mixed) {
            plotFactor = 1;
            c.label = "";
        } else {
            plotFactor = 100;
            c.label = "Relative Response, %";
        }
        break;
    case SpectrumType::Reflective:
        if (mixed) {
            plotFactor = 1;
            c.Linear(0, 1, 0.5, 0.5);
            c.label = "Relative Response, %";
            c.format = "0.0";
        } else if (o.YAxisScaling == 0) {
            plotFactor = F;
            c.Linear(0, T, 0.5 * F, 0.1 * F);
            c.label = factor ? "Reflectance factor" : "Reflectance, %";
        } else {
            plotFactor = F;
            c.Set("log", SpecModule::Log10(logMin), SpecModule::Log10(T), 0.5, 0.5);
            c.label = factor ? "Log Reflectance factor" : "Log Reflectance, %";
            c.format = "-0.0###";
        }
        break;
    case SpectrumType::Transmissive:
        if (mixed) {
            plotFactor = 1;
            c.Linear(0, 1, 0.5, 0.1);
            c.label = "";
            c.format = "0.0";
        } else if (o.YAxisScaling == 0) {
            plotFactor = F;
            c.Linear(0, F, 0.5 * F, 0.1 * F);
            c.label = factor ? "Transmittance factor" : "Transmittance, %";
            c.format = "0.0";
        } else {
            plotFactor = F;
            c.Set("log", SpecModule::Log10(logMin), SpecModule::Log10(F), 0.5, 0.5);
            c.label = factor ? "Log Transmittance factor" : "Log Transmittance, %";
            c.format = "-0.0###";
        }
        break;
    default:
        break;
    }
    return c;
}

bool SpectraPlot::Step(std::size_t count)
{
    // Each curve keeps what it is made from: a made grid as the specimen's
    // grid keeps it (its samples read where the specimen's document keeps
    // them, the specimen kept alive for it), or its grid's or measured values
    // in a block of this step's own.
    const std::size_t begin = made_;
    const std::size_t end = begin + std::min(count, plotted_.size() - begin);
    std::size_t copied = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const Specimen* s = plotted_[i];
        SpectrumCurve& c = book_->curves.emplace_back();
        wavelengths_.emplace_back();
        c.factor = ScaleOf(s).factor;
        if (!o_.OriginalData) {
            c.count = static_cast<uint32_t>(std::min<std::size_t>(Specimen::kGridSize, s->Data1nm.size()));
            const Spectrum1nm& grid = s->Data1nm;
            if (grid.IsMade()) {
                if (grid.SharesSamples() && !owners_.empty()) {
                    c.grid.CopySharing(grid);
                    book_->kept.push_back(owners_[i]);
                } else {
                    c.grid = grid;
                }
                continue;
            }
            copied += c.count;
        } else if (s->DataInc != 0) {
            const double span = static_cast<double>(s->DataEnd - s->DataStart) / static_cast<double>(s->DataInc);
            // No more samples than the measured spectrum holds.
            const double last = std::min(span, static_cast<double>(s->DataOriginal.size()) - 1);
            c.count = last >= 0 ? static_cast<uint32_t>(static_cast<std::size_t>(last) + 1) : 0;
            wavelengths_[i] = {s->DataStart, s->DataInc};
            copied += c.count;
        }
    }
    std::unique_ptr<double[]> block;
    if (copied > 0)
        block = std::make_unique_for_overwrite<double[]>(copied);
    double* at = block.get();
    for (std::size_t i = begin; i < end; ++i) {
        const Specimen* s = plotted_[i];
        SpectrumCurve& c = book_->curves[i];
        if (c.grid.IsMade())
            continue;
        if (!o_.OriginalData) {
            const Spectrum1nm::Values grid = s->Data1nm.Read();
            std::copy_n(grid.begin(), c.count, at);
            c.values = at;
            at += c.count;
        } else {
            for (std::size_t j = 0; j < c.count; ++j)
                at[j] = s->DataOriginal[j];
            c.values = at;
            at += c.count;
        }
    }
    if (block)
        book_->blocks.push_back(std::move(block));
    made_ = end;
    return Done();
}

std::size_t SpectraPlot::Apply(Graph2DCore& g)
{
    Step(plotted_.size());
    const std::size_t nSelected = plotted_.size();
    const int64_t magIndex = g.MagnificationIndex;
    if (nSelected == 0 || !o_.OriginalData) {
        g.SetScaleLimitsH(380, 780);
        g.SetScaleH("linear", 380, 780, 100, 10);
    } else {
        g.SetScaleLimitsH(static_cast<double>(minStart_), static_cast<double>(maxEnd_));
        g.SetScaleH("linear", static_cast<double>(minStart_), static_cast<double>(maxEnd_), 100, 10);
    }
    std::vector<double> steps = o_.Magnifications;
    g.SetMagnifications(steps, magIndex);
    g.Initialize();
    g.DeleteAllGroups();

    // Each curve in turn sets the vertical scale as its specimen's curve
    // does; a value with no logarithm at the foot of a logarithmic axis.
    const double logFloor = logMin_ > 0 ? logMin_ : std::numeric_limits<double>::min();
    std::optional<CurveScale> applied;
    const auto applyScale = [&](const Specimen* s) {
        CurveScale c = ScaleOf(s, false);
        if (!applied || !c.SetsAs(*applied)) {
            c.ApplyTo(g);
            applied = std::move(c);
        }
    };
    for (std::size_t i = 0; i < nSelected; ++i) {
        applyScale(plotted_[i]);
        if (g.ScaleTypeV == "log") {
            book_->curves[i].floor = true;
            book_->curves[i].logFloor = logFloor;
        }
    }

    G2DGroup group;
    std::shared_ptr<const std::vector<double>> wavelengths;
    int64_t wavelengthStart = 0, wavelengthStep = 0;
    g.DataGroups.reserve(nSelected);
    for (std::size_t i = 0; i < nSelected; ++i) {
        const Specimen* s = plotted_[i];
        // The scale as this curve left it, which its group is added under.
        applyScale(s);
        const SpectrumCurve& curve = book_->curves[i];
        group.DeleteAllPoints();
        const int64_t start = wavelengths_[i].start, step = wavelengths_[i].step;
        const std::size_t count = curve.count;
        // Curves over the same wavelengths share one array of them.
        if (!wavelengths || wavelengths->size() != count || start != wavelengthStart || step != wavelengthStep) {
            auto xs = std::make_shared<std::vector<double>>(count);
            for (std::size_t j = 0; j < count; ++j)
                (*xs)[j] = static_cast<double>(start + static_cast<int64_t>(j) * step);
            wavelengths = std::move(xs);
            wavelengthStart = start;
            wavelengthStep = step;
        }
        group.SetCurve(wavelengths, CurveArray(std::shared_ptr<const CurveMaker>(book_, &curve)));

        const Color colour = s->DrawWithSpecColor ? s->DisplayColor() : s->SpotColor;
        group.LineColor = colour;
        group.FillColor = colour;
        group.LineWidth = static_cast<double>(o_.LineWidth);
        group.Size = static_cast<double>(o_.LineWidth);
        group.Connect = true;
        group.DrawWithGroupAttributes = true;
        group.LegendMarkerSize = 10;
        group.OutlineOpacity = 0;
        group.Name = ShownPart(s->Id1);

        g.ShowLegend = nSelected >= 2 && nSelected <= 4;
        g.TitleText = nSelected == 1 ? std::string(ShownPart(s->Id1)) : std::string();

        if (o_.SpectralBackground) {
            g.ShowBackgroundImage = true;
        } else {
            g.ScaleLineRectFillColor = o_.BackgroundColor;
            g.ShowBackgroundImage = false;
        }
        g.AddGroup(group);
    }
    book_.reset();
    wavelengths_.clear();
    return nSelected;
}

std::size_t PlotCollectionSpectra(Graph2DCore& g, const std::vector<const Specimen*>& specimens,
                                  const SpectrumDisplayOptions& o, const CollectionDefaults& st)
{
    return SpectraPlot(specimens, o, st).Apply(g);
}
