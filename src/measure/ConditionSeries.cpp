/*
 * Turns multi-condition readings into one specimen per measurement condition. A method fixes the
 * order of its conditions, and that order links everything: the plan's result sets, the spectra
 * given to Add, the series and the finished specimens all share the index c. A pass runs Start,
 * then Add once per reading, then Finish, which leaves no method held, so another Start is needed
 * before the next Add.
 */
#include "measure/ConditionSeries.h"

#include "measure/I1ProCycle.h"
#include "specimen/Specimen.h"

#include <stdexcept>

namespace {

const MeasurementCondition kM0{"M0", " M0", "M0 (Illum. A)"};
const MeasurementCondition kM1{"M1", " M1", "M1 (D50)"};
const MeasurementCondition kM2{"M2", " M2", "M2 (UV Cut)"};
const MeasurementCondition kM3{"M3", " M3", "M3 (A)"};

constexpr SpectralGrid keXactGrid{400, 700, 10, 31};

} // namespace

// The methods are function statics, so each keeps one address for the whole run. ConditionPass
// stores that address and HeldBy compares it, so callers must pass on this reference and not a
// copy.
const ConditionMethod& ConditionMethodOf(ConditionReader reader)
{
    static const ConditionMethod i1Pro{ConditionReader::I1Pro, "M0+M1+M2", {kM0, kM1, kM2}, kI1ProGrid};
    static const ConditionMethod i1Pro3{ConditionReader::I1Pro3, "M0+M1+M2", {kM0, kM1, kM2}, kI1ProGrid};
    static const ConditionMethod eXact{ConditionReader::eXact, "M0+M2+M3", {kM0, kM2, kM3}, keXactGrid};
    switch (reader) {
    case ConditionReader::I1Pro: return i1Pro;
    case ConditionReader::I1Pro3: return i1Pro3;
    case ConditionReader::eXact: break;
    }
    return eXact;
}

I1ReadingPlan ConditionPlan(const ConditionMethod& method)
{
    // Mode stays empty, so TriggerI1Reading triggers without setting a measurement mode.
    I1ReadingPlan plan;
    for (const MeasurementCondition& condition : method.Conditions)
        plan.ResultSets.push_back(condition.Name);
    return plan;
}

void ConditionPass::Start(const ConditionMethod& method)
{
    method_ = &method;
    series_.assign(method.Conditions.size(), Series(method.Grid.NumData));
}

void ConditionPass::Add(const std::vector<std::vector<double>>& spectra)
{
    if (!method_ || spectra.size() != series_.size())
        throw std::logic_error("a condition reading outside its pass");
    // All lengths are checked before the first series changes. A throw halfway through adding
    // would leave the series with unequal counts, and Count looks at the first one only.
    for (const auto& spectrum : spectra)
        if (static_cast<int64_t>(spectrum.size()) < method_->Grid.NumData)
            throw std::out_of_range("a condition reading is shorter than its grid");
    for (std::size_t c = 0; c < series_.size(); ++c) {
        if (method_->Reader == ConditionReader::eXact) {
            series_[c].Add(spectra[c]);
        } else {
            // The i1 libraries' M2 is the reflective reading under "M2": no 380 and 390 nm.
            series_[c].Add(ConditionI1Reading(spectra[c], 3, "", method_->Conditions[c].Name));
        }
    }
}

int64_t ConditionPass::Count() const
{
    return series_.empty() ? 0 : series_.front().Count();
}

std::vector<std::shared_ptr<Specimen>> ConditionPass::Finish(const Completer& complete)
{
    if (!method_)
        throw std::logic_error("no condition pass to finish");
    std::vector<std::shared_ptr<Specimen>> specimens;
    for (std::size_t c = 0; c < series_.size(); ++c) {
        // The completer must return a specimen, never null. If it throws, the pass is still held
        // with its series intact, because both are cleared only after the loop.
        std::shared_ptr<Specimen> s = complete(series_[c]);
        s->Id1 += method_->Conditions[c].Suffix;
        s->InstrIlluminant = method_->Conditions[c].InstrIlluminant;
        specimens.push_back(std::move(s));
    }
    method_ = nullptr;
    series_.clear();
    return specimens;
}
