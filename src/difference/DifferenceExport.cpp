/*
 * Turns the calculated differences into the text of an export, driven by one table of columns.
 * Check boxes select groups, groups list columns, and a column names by member pointer the array
 * and threshold it reads from the state. The threshold lines, the column names and the data rows
 * all walk the groups of DiffExportGroups in the same order, and that shared walk is what keeps
 * values under their names. ExportDifferences picks the rows, builds the data first and then puts
 * the header, with its statistics and row count, in front of it. Nothing here changes the state or
 * touches a file on disk.
 */
#include "difference/DifferenceExport.h"

#include "common/NumberFormat.h"
#include "difference/DifferenceCalculation.h"
#include "formats/TextExport.h"
#include "specimen/SpectrumType.h"

#include <cmath>

namespace {

using DiffState = DifferenceState;
using DiffOptions = DiffExportOptions;
using DifferenceColumn = DiffExportColumn;
using Group = DiffExportGroup;

// The quantities, each once; the groups below list them in their order.
const DifferenceColumn dEab{"DE_1976", "DE_1976_Q", &DiffState::dEab, &DiffState::ThreshdEab, nullptr};
const DifferenceColumn dE94{"DE_1994", "DE_1994_Q", &DiffState::dE94, &DiffState::ThreshdE94, nullptr};
const DifferenceColumn dECMC{"DE_CMC", "DE_CMC_Q", &DiffState::dECMC, &DiffState::ThreshdECMC, nullptr};
const DifferenceColumn dE2000{"DE_2000", "DE_2000_Q", &DiffState::dE2000, &DiffState::ThreshdE2000, nullptr};
// Array and threshold are member pointers, not values, so one constant table serves whatever state
// is passed in. Both are of the same type for every column, so the compiler will not notice a
// column paired with the threshold of another quantity.
const DifferenceColumn X{"D_XYZ_X", "D_XYZ_X_Q", &DiffState::dXt, &DiffState::ThreshdXt, "THRESHOLD_XYZ_X"};
const DifferenceColumn Y{"D_XYZ_Y", "D_XYZ_Y_Q", &DiffState::dYt, &DiffState::ThreshdYt, "THRESHOLD_XYZ_Y"};
const DifferenceColumn Z{"D_XYZ_Z", "D_XYZ_Z_Q", &DiffState::dZt, &DiffState::ThreshdZt, "THRESHOLD_XYZ_Z"};
const DifferenceColumn x{"D_XYY_X", "D_XYY_X_Q", &DiffState::dxc, &DiffState::Threshdxc, "THRESHOLD_XYY_X"};
const DifferenceColumn y{"D_XYY_Y", "D_XYY_Y_Q", &DiffState::dyc, &DiffState::Threshdyc, "THRESHOLD_XYY_Y"};
// The Y of xyY is the Y of XYZ: both columns read dYt and ThreshdYt. With both boxes ticked the
// same number appears twice, under D_XYZ_Y and D_XYY_CAPY.
const DifferenceColumn capY{"D_XYY_CAPY", "D_XYY_CAPY_Q", &DiffState::dYt, &DiffState::ThreshdYt, "THRESHOLD_XYY_CAPY"};
const DifferenceColumn sum{"D_SPECTRAL_SUM", "D_SPECTRAL_SUM_Q", &DiffState::dSum, &DiffState::ThreshdSum, "THRESHOLD_SPECTRAL_SUM"};
const DifferenceColumn labL{"D_LAB_L", "D_LAB_L_Q", &DiffState::dLstar, &DiffState::ThreshdLstar, "THRESHOLD_LAB_L"};
const DifferenceColumn labA{"D_LAB_A", "D_LAB_A_Q", &DiffState::dastar, &DiffState::Threshdastar, "THRESHOLD_LAB_A"};
const DifferenceColumn labB{"D_LAB_B", "D_LAB_B_Q", &DiffState::dbstar, &DiffState::Threshdbstar, "THRESHOLD_LAB_B"};
const DifferenceColumn labC{"D_LAB_C", "D_LAB_C_Q", &DiffState::dCstarab, &DiffState::ThreshdCstarab, "THRESHOLD_LAB_C"};
const DifferenceColumn labH{"D_LAB_H", "D_LAB_H_Q", &DiffState::dhab, &DiffState::Threshdhab, "THRESHOLD_LAB_H"};
// The file names the L* flag of the L*u*v* groups as that of L*a*b*: readers rely on it.
const DifferenceColumn luvL{"D_LUV_L", "D_LAB_L_Q", &DiffState::dLstar, &DiffState::ThreshdLstar, "THRESHOLD_LUV_L"};
const DifferenceColumn luvU{"D_LUV_U", "D_LUV_U_Q", &DiffState::dustar, &DiffState::Threshdustar, "THRESHOLD_LUV_U"};
const DifferenceColumn luvV{"D_LUV_V", "D_LUV_V_Q", &DiffState::dvstar, &DiffState::Threshdvstar, "THRESHOLD_LUV_V"};
const DifferenceColumn luvC{"D_LUV_C", "D_LUV_C_Q", &DiffState::dCstaruv, &DiffState::ThreshdCstaruv, "THRESHOLD_LUV_C"};
const DifferenceColumn luvH{"D_LUV_H", "D_LUV_H_Q", &DiffState::dhuv, &DiffState::Threshdhuv, "THRESHOLD_LUV_H"};
const DifferenceColumn luvS{"D_LUV_S", "D_LUV_S_Q", &DiffState::dsuv, &DiffState::Threshdsuv, "THRESHOLD_LUV_S"};
const DifferenceColumn camJ{"D_JCH_J", "D_JCH_J_Q", &DiffState::dJCIE, &DiffState::ThreshdJCIE, "THRESHOLD_JCH_J"};
const DifferenceColumn camC{"D_JCH_C", "D_JCH_C_Q", &DiffState::dCCIE, &DiffState::ThreshdCCIE, "THRESHOLD_JCH_C"};
const DifferenceColumn camH{"D_JCH_H", "D_JCH_H_Q", &DiffState::dhCIE, &DiffState::ThreshdHCIE, "THRESHOLD_JCH_H"};
// The column name ends in AC but its threshold key in A, and the b column differs likewise, so
// neither text can be derived from the other.
const DifferenceColumn camA{"D_JCH_AC", "D_JCH_AC_Q", &DiffState::dacCIE, &DiffState::ThreshdacCIE, "THRESHOLD_JCH_A"};
const DifferenceColumn camB{"D_JCH_BC", "D_JCH_BC_Q", &DiffState::dbcCIE, &DiffState::ThreshdbcCIE, "THRESHOLD_JCH_B"};
const DifferenceColumn cct{"D_DCCT", "D_DCCT_Q", &DiffState::dCCT, &DiffState::ThreshdCCT, "THRESHOLD_DCCT"};
const DifferenceColumn statV{"D_STATUS_V", "D_STATUS_V_Q", &DiffState::dVdens, &DiffState::ThreshdVdens, "THRESHOLD_STATUS_V"};
const DifferenceColumn iso1{"D_ISO1", "D_ISO1_Q", &DiffState::dISO1, &DiffState::ThreshdISO1, "THRESHOLD_ISO1"};
const DifferenceColumn iso2{"D_ISO2", "D_ISO2_Q", &DiffState::dISO2, &DiffState::ThreshdISO2, "THRESHOLD_ISO2"};
const DifferenceColumn statAR{"D_STATUS_A_R", "D_STATUS_A_R_Q", &DiffState::dAdensR, &DiffState::ThreshdAdensR, "THRESHOLD_STATUS_A_R"};
const DifferenceColumn statAG{"D_STATUS_A_G", "D_STATUS_A_G_Q", &DiffState::dAdensG, &DiffState::ThreshdAdensG, "THRESHOLD_STATUS_A_G"};
const DifferenceColumn statAB{"D_STATUS_A_B", "D_STATUS_A_B_Q", &DiffState::dAdensB, &DiffState::ThreshdAdensB, "THRESHOLD_STATUS_A_B"};
const DifferenceColumn statER{"D_STATUS_E_R", "D_STATUS_E_R_Q", &DiffState::dEdensR, &DiffState::ThreshdEdensR, "THRESHOLD_STATUS_E_R"};
const DifferenceColumn statEG{"D_STATUS_E_G", "D_STATUS_E_G_Q", &DiffState::dEdensG, &DiffState::ThreshdEdensG, "THRESHOLD_STATUS_E_G"};
const DifferenceColumn statEB{"D_STATUS_E_B", "D_STATUS_E_B_Q", &DiffState::dEdensB, &DiffState::ThreshdEdensB, "THRESHOLD_STATUS_E_B"};
const DifferenceColumn statIR{"D_STATUS_I_R", "D_STATUS_I_R_Q", &DiffState::dIdensR, &DiffState::ThreshdIdensR, "THRESHOLD_STATUS_I_R"};
const DifferenceColumn statIG{"D_STATUS_I_G", "D_STATUS_I_G_Q", &DiffState::dIdensG, &DiffState::ThreshdIdensG, "THRESHOLD_STATUS_I_G"};
const DifferenceColumn statIB{"D_STATUS_I_B", "D_STATUS_I_B_Q", &DiffState::dIdensB, &DiffState::ThreshdIdensB, "THRESHOLD_STATUS_I_B"};
const DifferenceColumn statMR{"D_STATUS_M_R", "D_STATUS_M_R_Q", &DiffState::dMdensR, &DiffState::ThreshdMdensR, "THRESHOLD_STATUS_M_R"};
const DifferenceColumn statMG{"D_STATUS_M_G", "D_STATUS_M_G_Q", &DiffState::dMdensG, &DiffState::ThreshdMdensG, "THRESHOLD_STATUS_M_G"};
const DifferenceColumn statMB{"D_STATUS_M_B", "D_STATUS_M_B_Q", &DiffState::dMdensB, &DiffState::ThreshdMdensB, "THRESHOLD_STATUS_M_B"};
const DifferenceColumn statTR{"D_STATUS_T_R", "D_STATUS_T_R_Q", &DiffState::dTdensR, &DiffState::ThreshdTdensR, "THRESHOLD_STATUS_T_R"};
const DifferenceColumn statTG{"D_STATUS_T_G", "D_STATUS_T_G_Q", &DiffState::dTdensG, &DiffState::ThreshdTdensG, "THRESHOLD_STATUS_T_G"};
const DifferenceColumn statTB{"D_STATUS_T_B", "D_STATUS_T_B_Q", &DiffState::dTdensB, &DiffState::ThreshdTdensB, "THRESHOLD_STATUS_T_B"};

// The colorimetric groups every type shares, from ∆XYZ to ∆JChab.
std::vector<Group> Colorimetric()
{
    // Groups overlap on purpose of their contents, not by reference: ChkLab and ChkLCHab both list
    // labL, so ticking both writes D_LAB_L twice. Names, thresholds and values repeat alike, so
    // the columns still line up.
    return {{&DiffOptions::ChkXYZ, {X, Y, Z}},
            {&DiffOptions::ChkxyY, {x, y, capY}},
            {&DiffOptions::ChkSpectralSum, {sum}},
            {&DiffOptions::ChkLab, {labL, labA, labB}},
            {&DiffOptions::ChkLCHab, {labL, labC, labH}},
            {&DiffOptions::ChkLabCh, {labL, labA, labB, labC, labH}},
            {&DiffOptions::ChkLuv, {luvL, luvU, luvV}},
            {&DiffOptions::ChkLChuv, {luvL, luvC, luvH}},
            {&DiffOptions::ChkLuvChs, {luvL, luvU, luvV, luvC, luvH, luvS}},
            {&DiffOptions::ChkJCh, {camJ, camC, camH}},
            {&DiffOptions::ChkJab, {camJ, camA, camB}},
            {&DiffOptions::ChkJChab, {camJ, camC, camH, camA, camB}}};
}

std::vector<Group> Totals()
{
    return {{&DiffOptions::ChkdE1976, {dEab}}, {&DiffOptions::ChkdE1994, {dE94}}, {&DiffOptions::ChkdECMC, {dECMC}}, {&DiffOptions::ChkdE2000, {dE2000}}};
}

// Takes the first list by value so that it can be extended and handed back without touching the
// caller's. The order of the arguments becomes the order in the file.
std::vector<Group> Join(std::vector<Group> a, const std::vector<Group>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The false asks for judgement by absolute value: against a threshold of 5, both -3 and 5 give
// "Pass" and -6 gives "Fail". For a total, which is never negative, this equals judging the value
// itself. NaN is never within, so a missing difference reads "Fail" next to its "n/a".
std::string FlagText(double value, double threshold)
{
    return WithinThreshold(value, threshold, false) ? "Pass" : "Fail";
}

// A difference as the file writes it: the general number text, "n/a" for none.
std::string DifferenceValueText(double value) { return std::isnan(value) ? std::string(kNotAvailable) : Format(value, ""); }

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The
// writers below take their column order from DiffExportGroups, so reordering this list leaves the
// file as it is.
const std::vector<DiffExportCheck>& DiffExportChecks()
{
    static const std::vector<DiffExportCheck> checks = {
        {"ChkdE1976", "∆E1976", &DiffOptions::ChkdE1976},
        {"ChkdE1994", "∆E1994", &DiffOptions::ChkdE1994},
        {"ChkdECMC", "∆ECMC", &DiffOptions::ChkdECMC},
        {"ChkdE2000", "∆E2000", &DiffOptions::ChkdE2000},
        {"ChkSpectrum", "∆Spectrum", &DiffOptions::ChkSpectrum},
        {"ChkXYZ", "∆XYZ", &DiffOptions::ChkXYZ},
        {"ChkxyY", "∆xyY", &DiffOptions::ChkxyY},
        {"ChkSpectralSum", "∆∑", &DiffOptions::ChkSpectralSum},
        {"ChkLab", "∆L*a*b*", &DiffOptions::ChkLab},
        {"ChkLCHab", "∆L*C*h(ab)", &DiffOptions::ChkLCHab},
        {"ChkLabCh", "∆L*a*b*C*h", &DiffOptions::ChkLabCh},
        {"ChkLuv", "∆L*u*v*", &DiffOptions::ChkLuv},
        {"ChkLChuv", "∆L*C*h*(uv)", &DiffOptions::ChkLChuv},
        {"ChkLuvChs", "∆L*u*v*C*hs", &DiffOptions::ChkLuvChs},
        {"ChkJCh", "∆JCh", &DiffOptions::ChkJCh},
        {"ChkJab", "∆Jab", &DiffOptions::ChkJab},
        {"ChkJChab", "∆JChab", &DiffOptions::ChkJChab},
        {"ChkICCT", "∆I,CCT", &DiffOptions::ChkICCT},
        {"ChkStatusV", "∆Status V", &DiffOptions::ChkStatusV},
        {"ChkISO1", "∆ISO 1", &DiffOptions::ChkISO1},
        {"ChkISO2", "∆ISO 2", &DiffOptions::ChkISO2},
        {"ChkStatusA", "∆Status A", &DiffOptions::ChkStatusA},
        {"ChkStatusE", "∆Status E", &DiffOptions::ChkStatusE},
        {"ChkStatusI", "∆Status I", &DiffOptions::ChkStatusI},
        {"ChkStatusM", "∆Status M", &DiffOptions::ChkStatusM},
        {"ChkStatusT", "∆Status T", &DiffOptions::ChkStatusT},
    };
    return checks;
}

// The single source of column order for an export. The lists are static because they are returned
// by reference and copied from the columns above only once, on the first call. A change to a list
// moves names, values and threshold lines together.
const std::vector<DiffExportGroup>& DiffExportGroups(int64_t type)
{
    // Emissive rows carry no totals but every colorimetric group and the CCT.
    static const std::vector<Group> emissive = Join(Colorimetric(), {{&DiffOptions::ChkICCT, {cct}}});
    // Totals come first, then the colorimetric groups, then the densities. Status M is not among
    // them, so ticking ChkStatusM adds nothing to a reflective export, and neither does ChkICCT.
    static const std::vector<Group> reflective =
        Join(Join(Totals(), Colorimetric()),
             {{&DiffOptions::ChkStatusV, {statV}},
              {&DiffOptions::ChkISO1, {iso1}},
              {&DiffOptions::ChkISO2, {iso2}},
              {&DiffOptions::ChkStatusA, {statAR, statAG, statAB}},
              {&DiffOptions::ChkStatusE, {statER, statEG, statEB}},
              {&DiffOptions::ChkStatusI, {statIR, statIG, statIB}},
              {&DiffOptions::ChkStatusT, {statTR, statTG, statTB}}});
    static const std::vector<Group> transmissive =
        Join(Join(Totals(), Colorimetric()),
             {{&DiffOptions::ChkStatusV, {statV}},
              {&DiffOptions::ChkStatusA, {statAR, statAG, statAB}},
              {&DiffOptions::ChkStatusM, {statMR, statMG, statMB}}});
    // An empty list that outlives the call, since a reference to a temporary would dangle. Callers
    // then simply loop over nothing, as with the type -1 of an export without rows.
    static const std::vector<Group> none;
    switch (type) {
    case SpectrumType::Light:
    case SpectrumType::Monitor: return emissive;
    case SpectrumType::Reflective: return reflective;
    case SpectrumType::Transmissive: return transmissive;
    default: return none;
    }
}

std::string DiffThresholdBlock(const DifferenceState& d, int64_t type, const DiffExportOptions& o)
{
    std::string out;
    for (const Group& g : DiffExportGroups(type)) {
        if (!(o.*g.Option))
            continue;
        // A null key marks a total, whose threshold line ExportDifferences writes in the header. A
        // column shared by two ticked groups has its line written once for each of them.
        for (const DifferenceColumn& c : g.Columns)
            if (c.ThresholdKey)
                out += KeywordLine(c.ThresholdKey, Format(d.*c.Threshold, ""));
    }
    return out;
}

// Must skip and walk groups exactly as DiffDataRow does. With the default options a reflective
// export gets DE_1976 and the three L*a*b* columns, each followed by its flag: eight names.
std::string DiffColumnNames(int64_t type, const DiffExportOptions& o)
{
    std::string out;
    for (const Group& g : DiffExportGroups(type)) {
        if (!(o.*g.Option))
            continue;
        for (const DifferenceColumn& c : g.Columns)
            out.append(c.Name).append("\t").append(c.Flag).append("\t");
    }
    return out;
}

// Here the TAB goes before each field, because the identifier opens the row; in DiffColumnNames it
// goes after. The row brings its own line end, so callers append it as it stands.
std::string DiffDataRow(const DifferenceState& d, const std::string& id1, std::size_t slot, int64_t type,
                        const DiffExportOptions& o)
{
    std::string out = CleanText(id1);
    for (const Group& g : DiffExportGroups(type)) {
        if (!(o.*g.Option))
            continue;
        for (const DifferenceColumn& c : g.Columns) {
            const std::vector<double>& a = d.*c.Array;
            // A slot past the end of the array, as when rows were added since the last
            // calculation, counts as having no value instead of being read out of bounds.
            const double value = slot < a.size() ? a[slot] : std::nan("");
            out.append("\t").append(DifferenceValueText(value)).append("\t").append(FlagText(value, d.*c.Threshold));
        }
    }
    out.append(kCRLF);
    return out;
}

// Rows are chosen first, then written, then summed up, and only then is the header put together,
// because it states results of the writing. The input rows are pointed to, not copied, and stay
// unchanged throughout.
DiffExportText ExportDifferences(const DifferenceState& d, const std::vector<DiffExportRow>& rows,
                                 const DiffExportOptions& o)
{
    DiffExportText result;
    std::vector<const DiffExportRow*> exported;
    for (const DiffExportRow& r : rows)
        if (o.RdoAll || r.Selected)
            exported.push_back(&r);
    // The first chosen row, not the first of the list, decides the type. With nothing chosen, -1
    // selects no groups and the file keeps its frame with zero sets.
    const int64_t type = exported.empty() ? -1 : exported.front()->Type;

    std::vector<std::size_t> slots;
    std::string data;
    for (const DiffExportRow* r : exported) {
        // For rows of types 3, 4, 3 this writes two and counts one in OtherType.
        if (r->Type != type) {
            ++result.OtherType;
            continue;
        }
        // A type without columns gives no data rows. They are counted neither as written nor as
        // OtherType, since their type does match the first.
        if (DiffExportGroups(type).empty())
            continue;
        data += DiffDataRow(d, r->Id1, r->Slot, type, o);
        slots.push_back(r->Slot);
        ++result.Written;
    }
    // Only written rows enter, so the figures can differ from those over the whole list. A written
    // row without a value of the metric still counts in NUMBER_OF_SETS but not in the mean.
    const PassFailStatistics stats = MetricStatistics(d, slots);

    std::string& out = result.Text;
    // Adds a line feed only. The threshold block and the data already carry CR LF and are
    // therefore appended directly, not through this helper.
    auto line = [&out](const std::string& text) { out.append(text).append("\n"); };
    line("Vantorel Differences");
    line("STATISTICS_DE_METRIC\t" + CleanText(d.PassFail));
    line("ALL_MEAN\t" + StatisticText(stats, stats.Mean));
    line("ALL_MAXIMUM\t" + StatisticText(stats, stats.Maximum));
    line("ALL_STD_DEV\t" + StatisticText(stats, stats.StdDev));
    // These lines depend on the tick alone, not on the type: an emissive export with ChkdE1976
    // ticked has THRESHOLD_DE1976 in its header although its rows hold no totals.
    const std::pair<bool DiffOptions::*, std::pair<const char*, double DiffState::*>> totals[] = {
        {&DiffOptions::ChkdE1976, {"THRESHOLD_DE1976", &DiffState::ThreshdEab}},
        {&DiffOptions::ChkdE1994, {"THRESHOLD_DE1994", &DiffState::ThreshdE94}},
        {&DiffOptions::ChkdECMC, {"THRESHOLD_DECMC", &DiffState::ThreshdECMC}},
        {&DiffOptions::ChkdE2000, {"THRESHOLD_DE2000", &DiffState::ThreshdE2000}}};
    for (const auto& [option, key] : totals)
        if (o.*option)
            line(std::string(key.first) + "\t" + Format(d.*key.second, ""));
    out += DiffThresholdBlock(d, type, o);
    line("NUMBER_OF_SETS\t" + std::to_string(result.Written));
    line("BEGIN_FORMAT");
    line("ID1\t" + DiffColumnNames(type, o));
    line("END_FORMAT");
    line("BEGIN_DATA");
    out += data;
    line("END_DATA");
    return result;
}

std::string DiffExportFileName(const std::string& windowTitle) { return windowTitle + "_Diff.txt"; }

std::string DiffExportLeftOutMessage(int64_t rows)
{
    if (rows == 1)
        return "1 test specimen was left out of the export: its spectrum type differs from that of the first.";
    return std::to_string(rows) +
           " test specimens were left out of the export: their spectrum type differs from that of the first.";
}
