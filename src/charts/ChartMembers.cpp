/*
 * Holds one table row for each kind of chart acquisition and answers questions about a row. A
 * caller looks a row up with RowOf and hands it to the other functions, which derive the number of
 * specimens, the colouring specimen, the UV clearing and the model text from its fields. Apart
 * from the static table nothing is kept between calls, so the session and the instrument texts
 * come in as arguments.
 */
#include "charts/ChartMembers.h"

#include "measure/AcquisitionGrids.h"
#include "instruments/InstrumentSession.h"

#include <stdexcept>

namespace ChartMembers {

const std::vector<Row>& Rows()
{
    // The rows store the addresses of these three objects, so they are static like the table and
    // must be set up before it.
    static const ConditionMethod& m0m1m2 = ConditionMethodOf(ConditionReader::I1Pro);
    static const ConditionMethod& pro3M0m1m2 = ConditionMethodOf(ConditionReader::I1Pro3);
    static const ConditionMethod& exactM0m2m3 = ConditionMethodOf(ConditionReader::eXact);
    using AcquisitionGrids::ReadingKind;
    using AcquisitionGrids::GridOf;
    // Built on the first call and shared by later ones. The initializers are positional: a field
    // inserted in the middle of Row shifts the values after it, while the last one, Relative, may
    // be left out and is then false.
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
        // The Photo Research grid is the reading's own.
        {Member::PRxxx, "GetSpecimenPRxxx", false, false, nullptr, UVCut::Never, true, kI1ProGrid, true},
        {Member::XTH, "GetSpecimenXTH", false, true, nullptr, UVCut::Never, false, GridOf(ReadingKind::XTH), false},
        {Member::Spectrolino, "GetSpecimenSpectrolino", false, false, nullptr, UVCut::FilterOrM2, false, kI1ProGrid,
         false},
        {Member::FD7, "GetSpecimenFD7", false, false, nullptr, UVCut::Never, false,
         GridOf(ReadingKind::FD7Reflective), false},
        {Member::EXact, "GetSpecimen_eXact", false, true, nullptr, UVCut::Never, false, GridOf(ReadingKind::eXact),
         true},
        {Member::EXact_M0M2M3, "GetSpecimen_eXact_M0M2M3", false, true, &exactM0m2m3, UVCut::Never, false,
         exactM0m2m3.Grid, true},
        {Member::TransI1, "GetSpecimeni1", false, false, nullptr, UVCut::Never, false, kI1ProGrid, true, true},
        {Member::TransI1Pro3, "GetSpecimeni1Pro3", false, false, nullptr, UVCut::Never, false, kI1ProGrid, true,
         true},
        // Its values are already relative to the light box, point by point.
        {Member::TransPRxxx, "GetSpecimenPRxxx", false, false, nullptr, UVCut::Never, true, kI1ProGrid, true},
        {Member::TransSpectrolino, "GetSpecimenSpectrolino", false, false, nullptr, UVCut::Never, false, kI1ProGrid,
         false, true},
    };
    return rows;
}

const Row& RowOf(Member member)
{
    // Rows are matched by Id and not by position, so their order in the table is free. Names
    // repeat between the reflective and transmissive rows and cannot serve as a key.
    for (const Row& row : Rows())
        if (row.Id == member)
            return row;
    // Reached when a Member value was added to the enum without a row here.
    throw std::logic_error("a chart acquisition without a row in the member table");
}

std::size_t SpecimensPerPatch(const Row& row) { return row.Conditions ? row.Conditions->Conditions.size() : 1; }

// An index counted from 0: three conditions give 2, a single-condition row gives 0. A condition
// list must hold at least one entry, because the subtraction is unsigned.
std::size_t ColouringSpecimen(const Row& row) { return SpecimensPerPatch(row) - 1; }

bool ClearsUV(const Row& row, const std::string& instrumentIlluminant, const std::string& instrumentFilter)
{
    // Always and Never are settled by the row alone; the illuminant and filter texts matter just
    // for FilterOrM2, which leaves the switch for the call below.
    switch (row.Cut) {
    case UVCut::Always: return true;
    case UVCut::Never: return false;
    case UVCut::FilterOrM2: break;
    }
    return AcquisitionGrids::CutsUV(instrumentIlluminant, instrumentFilter, true);
}

std::string ModelOf(const Row& row, const InstrumentSession& session)
{
    return row.ModelIsInstrument ? session.InstrumentName : std::string();
}

} // namespace ChartMembers
