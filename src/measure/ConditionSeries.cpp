#include "measure/ConditionSeries.h"

namespace {

const MeasurementCondition kM0{"M0", " M0", "M0 (Illum. A)", 0};
const MeasurementCondition kM1{"M1", " M1", "M1 (D50)", -1};
const MeasurementCondition kM2{"M2", " M2", "M2 (UV Cut)", 1};
const MeasurementCondition kM3{"M3", " M3", "M3 (A)", 2};

} // namespace

const ConditionMethod& ConditionMethodOf(ConditionReader reader)
{
    static const ConditionMethod i1Pro{ConditionReader::I1Pro, "M0+M1+M2", {kM0, kM1, kM2}, 380, 730, 10, 36};
    static const ConditionMethod i1Pro3{ConditionReader::I1Pro3, "M0+M1+M2", {kM0, kM1, kM2}, 380, 730, 10, 36};
    static const ConditionMethod eXact{ConditionReader::eXact, "M0+M2+M3", {kM0, kM2, kM3}, 400, 700, 10, 31};
    switch (reader) {
    case ConditionReader::I1Pro: return i1Pro;
    case ConditionReader::I1Pro3: return i1Pro3;
    case ConditionReader::eXact: break;
    }
    return eXact;
}
