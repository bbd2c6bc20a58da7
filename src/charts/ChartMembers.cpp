#include "charts/ChartMembers.h"

#include "app/AppState.h"
#include "measure/AcquisitionGrids.h"

#include <stdexcept>

namespace ChartMembers {

const std::vector<Row>& Rows()
{
    static const ConditionMethod& m0m1m2 = ConditionMethodOf(ConditionReader::I1Pro);
    static const ConditionMethod& pro3M0m1m2 = ConditionMethodOf(ConditionReader::I1Pro3);
    static const std::vector<Row> rows{
        {Member::I1, "GetSpecimeni1", false, true, nullptr, UVCut::FilterOrM2, false, kI1ProGrid, true},
        {Member::I1_M0M1M2, "GetSpecimeni1_M0M1M2", false, true, &m0m1m2, UVCut::Never, false, kI1ProGrid, true},
        {Member::I1Pro3, "GetSpecimeni1Pro3", true, true, nullptr, UVCut::FilterOrM2, false, kI1ProGrid, true},
        {Member::I1Pro3_M0M1M2, "GetSpecimeni1Pro3_M0M1M2", false, true, &pro3M0m1m2, UVCut::Never, false,
         kI1ProGrid, true},
        {Member::I1Pro3_M3, "GetSpecimeni1Pro3_M3", true, true, nullptr, UVCut::Always, false, kI1ProGrid, true},
        {Member::Generic, "GetSpecimen", false, true, nullptr, UVCut::FilterOrM2, true, kI1ProGrid, true},
        // The instrument's three conditions share the i1 libraries' condition table.
        {Member::Generic_M0M1M2, "GetSpecimen_M0M1M2", false, true, &m0m1m2, UVCut::Never, false, kI1ProGrid,
         true},
    };
    return rows;
}

const Row& RowOf(Member member)
{
    for (const Row& row : Rows())
        if (row.Id == member)
            return row;
    throw std::logic_error("a chart acquisition without a row in the member table");
}

std::size_t SpecimensPerPatch(const Row& row) { return row.Conditions ? row.Conditions->Conditions.size() : 1; }

std::size_t ColouringSpecimen(const Row& row) { return SpecimensPerPatch(row) - 1; }

bool ClearsUV(const Row& row, const std::string& instrumentIlluminant, const std::string& instrumentFilter)
{
    switch (row.Cut) {
    case UVCut::Always: return true;
    case UVCut::Never: return false;
    case UVCut::FilterOrM2: break;
    }
    return AcquisitionGrids::CutsUV(instrumentIlluminant, instrumentFilter, true);
}

std::string ModelOf(const Row& row, const AppState& app)
{
    return row.ModelIsInstrument ? app.InstrumentName : std::string();
}

} // namespace ChartMembers
