#pragma once
// Readings that yield one spectrum per measurement condition: which
// conditions each multi-condition acquisition reads, in their order, what
// each condition's specimen carries, and the pass of readings that makes
// them, one series per condition.
#include "measure/I1Reading.h"
#include "measure/Series.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Specimen;

enum class ConditionReader { I1Pro, I1Pro3, eXact };

struct MeasurementCondition {
    std::string Name;            // "M0" .. "M3"; also the i1 libraries' "ResultIndexKey"
    std::string Suffix;          // appended to the typed identifier
    std::string InstrIlluminant; // the specimen's condition text
};

struct ConditionMethod {
    ConditionReader Reader;
    std::string InstrumentIlluminant; // the instrument setting that selects the method
    std::vector<MeasurementCondition> Conditions;
    SpectralGrid Grid;
};

const ConditionMethod& ConditionMethodOf(ConditionReader reader);

// The i1Pro's and i1Pro3's reading of a method: one trigger, then each
// condition's result set chosen and fetched in turn.
I1ReadingPlan ConditionPlan(const ConditionMethod& method);

// One multi-condition pass. The specimens of a pass are new records, so a
// pass started after filing never changes the specimens already filed.
class ConditionPass {
public:
    // True while the pass holds the readings of this method.
    bool HeldBy(const ConditionMethod& method) const { return method_ == &method; }
    // Forgets whatever pass was under way and begins one for the method.
    void Start(const ConditionMethod& method);
    // One reading: spectra[c] of the method's condition c, at least the grid's
    // NumData values each (std::out_of_range otherwise, nothing added); the
    // i1Pro's and i1Pro3's M2 enters with 0 at 380 and 390 nm.
    // std::logic_error without a pass.
    void Add(const std::vector<std::vector<double>>& spectra);
    int64_t Count() const;
    const Series& ConditionSeries(std::size_t c) const { return series_.at(c); }

    // The pass's specimens in condition order: `complete` makes each from its
    // condition's series as a single-condition specimen would be made (with
    // one acquisition date for all); then the condition's suffix follows the
    // identifier and its text replaces the instrument's condition. The pass
    // is over afterwards.
    using Completer = std::function<std::shared_ptr<Specimen>(const Series&)>;
    std::vector<std::shared_ptr<Specimen>> Finish(const Completer& complete);

private:
    const ConditionMethod* method_ = nullptr;
    std::vector<Series> series_;
};
