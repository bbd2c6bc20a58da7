#include "difference/DifferenceExport.h"

#include "common/NumberFormat.h"
#include "difference/DifferenceCalculation.h"
#include "formats/TextExport.h"
#include "specimen/SpectrumType.h"

#include <cmath>

namespace {

using S = DifferenceState;
using O = DiffExportOptions;
using Column = DiffExportColumn;
using Group = DiffExportGroup;

// The quantities, each once; the groups below list them in their order.
const Column dEab{"DE_1976", "DE_1976_Q", &S::dEab, &S::ThreshdEab, nullptr};
const Column dE94{"DE_1994", "DE_1994_Q", &S::dE94, &S::ThreshdE94, nullptr};
const Column dECMC{"DE_CMC", "DE_CMC_Q", &S::dECMC, &S::ThreshdECMC, nullptr};
const Column dE2000{"DE_2000", "DE_2000_Q", &S::dE2000, &S::ThreshdE2000, nullptr};
const Column X{"D_XYZ_X", "D_XYZ_X_Q", &S::dXt, &S::ThreshdXt, "THRESHOLD_XYZ_X"};
const Column Y{"D_XYZ_Y", "D_XYZ_Y_Q", &S::dYt, &S::ThreshdYt, "THRESHOLD_XYZ_Y"};
const Column Z{"D_XYZ_Z", "D_XYZ_Z_Q", &S::dZt, &S::ThreshdZt, "THRESHOLD_XYZ_Z"};
const Column x{"D_XYY_X", "D_XYY_X_Q", &S::dxc, &S::Threshdxc, "THRESHOLD_XYY_X"};
const Column y{"D_XYY_Y", "D_XYY_Y_Q", &S::dyc, &S::Threshdyc, "THRESHOLD_XYY_Y"};
const Column capY{"D_XYY_CAPY", "D_XYY_CAPY_Q", &S::dYt, &S::ThreshdYt, "THRESHOLD_XYY_CAPY"};
const Column sum{"D_SPECTRAL_SUM", "D_SPECTRAL_SUM_Q", &S::dSum, &S::ThreshdSum, "THRESHOLD_SPECTRAL_SUM"};
const Column labL{"D_LAB_L", "D_LAB_L_Q", &S::dLstar, &S::ThreshdLstar, "THRESHOLD_LAB_L"};
const Column labA{"D_LAB_A", "D_LAB_A_Q", &S::dastar, &S::Threshdastar, "THRESHOLD_LAB_A"};
const Column labB{"D_LAB_B", "D_LAB_B_Q", &S::dbstar, &S::Threshdbstar, "THRESHOLD_LAB_B"};
const Column labC{"D_LAB_C", "D_LAB_C_Q", &S::dCstarab, &S::ThreshdCstarab, "THRESHOLD_LAB_C"};
const Column labH{"D_LAB_H", "D_LAB_H_Q", &S::dhab, &S::Threshdhab, "THRESHOLD_LAB_H"};
// The file names the L* flag of the L*u*v* groups as that of L*a*b*: readers rely on it.
const Column luvL{"D_LUV_L", "D_LAB_L_Q", &S::dLstar, &S::ThreshdLstar, "THRESHOLD_LUV_L"};
const Column luvU{"D_LUV_U", "D_LUV_U_Q", &S::dustar, &S::Threshdustar, "THRESHOLD_LUV_U"};
const Column luvV{"D_LUV_V", "D_LUV_V_Q", &S::dvstar, &S::Threshdvstar, "THRESHOLD_LUV_V"};
const Column luvC{"D_LUV_C", "D_LUV_C_Q", &S::dCstaruv, &S::ThreshdCstaruv, "THRESHOLD_LUV_C"};
const Column luvH{"D_LUV_H", "D_LUV_H_Q", &S::dhuv, &S::Threshdhuv, "THRESHOLD_LUV_H"};
const Column luvS{"D_LUV_S", "D_LUV_S_Q", &S::dsuv, &S::Threshdsuv, "THRESHOLD_LUV_S"};
const Column camJ{"D_JCH_J", "D_JCH_J_Q", &S::dJCIE, &S::ThreshdJCIE, "THRESHOLD_JCH_J"};
const Column camC{"D_JCH_C", "D_JCH_C_Q", &S::dCCIE, &S::ThreshdCCIE, "THRESHOLD_JCH_C"};
const Column camH{"D_JCH_H", "D_JCH_H_Q", &S::dhCIE, &S::ThreshdHCIE, "THRESHOLD_JCH_H"};
const Column camA{"D_JCH_AC", "D_JCH_AC_Q", &S::dacCIE, &S::ThreshdacCIE, "THRESHOLD_JCH_A"};
const Column camB{"D_JCH_BC", "D_JCH_BC_Q", &S::dbcCIE, &S::ThreshdbcCIE, "THRESHOLD_JCH_B"};
const Column cct{"D_DCCT", "D_DCCT_Q", &S::dCCT, &S::ThreshdCCT, "THRESHOLD_DCCT"};
const Column statV{"D_STATUS_V", "D_STATUS_V_Q", &S::dVdens, &S::ThreshdVdens, "THRESHOLD_STATUS_V"};
const Column iso1{"D_ISO1", "D_ISO1_Q", &S::dISO1, &S::ThreshdISO1, "THRESHOLD_ISO1"};
const Column iso2{"D_ISO2", "D_ISO2_Q", &S::dISO2, &S::ThreshdISO2, "THRESHOLD_ISO2"};
const Column statAR{"D_STATUS_A_R", "D_STATUS_A_R_Q", &S::dAdensR, &S::ThreshdAdensR, "THRESHOLD_STATUS_A_R"};
const Column statAG{"D_STATUS_A_G", "D_STATUS_A_G_Q", &S::dAdensG, &S::ThreshdAdensG, "THRESHOLD_STATUS_A_G"};
const Column statAB{"D_STATUS_A_B", "D_STATUS_A_B_Q", &S::dAdensB, &S::ThreshdAdensB, "THRESHOLD_STATUS_A_B"};
const Column statER{"D_STATUS_E_R", "D_STATUS_E_R_Q", &S::dEdensR, &S::ThreshdEdensR, "THRESHOLD_STATUS_E_R"};
const Column statEG{"D_STATUS_E_G", "D_STATUS_E_G_Q", &S::dEdensG, &S::ThreshdEdensG, "THRESHOLD_STATUS_E_G"};
const Column statEB{"D_STATUS_E_B", "D_STATUS_E_B_Q", &S::dEdensB, &S::ThreshdEdensB, "THRESHOLD_STATUS_E_B"};
const Column statIR{"D_STATUS_I_R", "D_STATUS_I_R_Q", &S::dIdensR, &S::ThreshdIdensR, "THRESHOLD_STATUS_I_R"};
const Column statIG{"D_STATUS_I_G", "D_STATUS_I_G_Q", &S::dIdensG, &S::ThreshdIdensG, "THRESHOLD_STATUS_I_G"};
const Column statIB{"D_STATUS_I_B", "D_STATUS_I_B_Q", &S::dIdensB, &S::ThreshdIdensB, "THRESHOLD_STATUS_I_B"};
const Column statMR{"D_STATUS_M_R", "D_STATUS_M_R_Q", &S::dMdensR, &S::ThreshdMdensR, "THRESHOLD_STATUS_M_R"};
const Column statMG{"D_STATUS_M_G", "D_STATUS_M_G_Q", &S::dMdensG, &S::ThreshdMdensG, "THRESHOLD_STATUS_M_G"};
const Column statMB{"D_STATUS_M_B", "D_STATUS_M_B_Q", &S::dMdensB, &S::ThreshdMdensB, "THRESHOLD_STATUS_M_B"};
const Column statTR{"D_STATUS_T_R", "D_STATUS_T_R_Q", &S::dTdensR, &S::ThreshdTdensR, "THRESHOLD_STATUS_T_R"};
const Column statTG{"D_STATUS_T_G", "D_STATUS_T_G_Q", &S::dTdensG, &S::ThreshdTdensG, "THRESHOLD_STATUS_T_G"};
const Column statTB{"D_STATUS_T_B", "D_STATUS_T_B_Q", &S::dTdensB, &S::ThreshdTdensB, "THRESHOLD_STATUS_T_B"};

// The colorimetric groups every type shares, from ∆XYZ to ∆JChab.
std::vector<Group> Colorimetric()
{
    return {{&O::ChkXYZ, {X, Y, Z}},
            {&O::ChkxyY, {x, y, capY}},
            {&O::ChkSpectralSum, {sum}},
            {&O::ChkLab, {labL, labA, labB}},
            {&O::ChkLCHab, {labL, labC, labH}},
            {&O::ChkLabCh, {labL, labA, labB, labC, labH}},
            {&O::ChkLuv, {luvL, luvU, luvV}},
            {&O::ChkLChuv, {luvL, luvC, luvH}},
            {&O::ChkLuvChs, {luvL, luvU, luvV, luvC, luvH, luvS}},
            {&O::ChkJCh, {camJ, camC, camH}},
            {&O::ChkJab, {camJ, camA, camB}},
            {&O::ChkJChab, {camJ, camC, camH, camA, camB}}};
}

std::vector<Group> Totals()
{
    return {{&O::ChkdE1976, {dEab}}, {&O::ChkdE1994, {dE94}}, {&O::ChkdECMC, {dECMC}}, {&O::ChkdE2000, {dE2000}}};
}

std::vector<Group> Join(std::vector<Group> a, const std::vector<Group>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string FlagText(double value, double threshold)
{
    return WithinThreshold(value, threshold, false) ? "Pass" : "Fail";
}

// A difference as the file writes it: the general number text, "n/a" for none.
std::string ValueText(double value) { return std::isnan(value) ? std::string(kNotAvailable) : Format(value, ""); }

} // namespace

const std::vector<DiffExportCheck>& DiffExportChecks()
{
    static const std::vector<DiffExportCheck> checks = {
        {"ChkdE1976", "∆E1976", &O::ChkdE1976},
        {"ChkdE1994", "∆E1994", &O::ChkdE1994},
        {"ChkdECMC", "∆ECMC", &O::ChkdECMC},
        {"ChkdE2000", "∆E2000", &O::ChkdE2000},
        {"ChkSpectrum", "∆Spectrum", &O::ChkSpectrum},
        {"ChkXYZ", "∆XYZ", &O::ChkXYZ},
        {"ChkxyY", "∆xyY", &O::ChkxyY},
        {"ChkSpectralSum", "∆∑", &O::ChkSpectralSum},
        {"ChkLab", "∆L*a*b*", &O::ChkLab},
        {"ChkLCHab", "∆L*C*h(ab)", &O::ChkLCHab},
        {"ChkLabCh", "∆L*a*b*C*h", &O::ChkLabCh},
        {"ChkLuv", "∆L*u*v*", &O::ChkLuv},
        {"ChkLChuv", "∆L*C*h*(uv)", &O::ChkLChuv},
        {"ChkLuvChs", "∆L*u*v*C*hs", &O::ChkLuvChs},
        {"ChkJCh", "∆JCh", &O::ChkJCh},
        {"ChkJab", "∆Jab", &O::ChkJab},
        {"ChkJChab", "∆JChab", &O::ChkJChab},
        {"ChkICCT", "∆I,CCT", &O::ChkICCT},
        {"ChkStatusV", "∆Status V", &O::ChkStatusV},
        {"ChkISO1", "∆ISO 1", &O::ChkISO1},
        {"ChkISO2", "∆ISO 2", &O::ChkISO2},
        {"ChkStatusA", "∆Status A", &O::ChkStatusA},
        {"ChkStatusE", "∆Status E", &O::ChkStatusE},
        {"ChkStatusI", "∆Status I", &O::ChkStatusI},
        {"ChkStatusM", "∆Status M", &O::ChkStatusM},
        {"ChkStatusT", "∆Status T", &O::ChkStatusT},
    };
    return checks;
}

const std::vector<DiffExportGroup>& DiffExportGroups(int64_t type)
{
    // Emissive rows carry no totals but every colorimetric group and the CCT.
    static const std::vector<Group> emissive = Join(Colorimetric(), {{&O::ChkICCT, {cct}}});
    static const std::vector<Group> reflective =
        Join(Join(Totals(), Colorimetric()),
             {{&O::ChkStatusV, {statV}},
              {&O::ChkISO1, {iso1}},
              {&O::ChkISO2, {iso2}},
              {&O::ChkStatusA, {statAR, statAG, statAB}},
              {&O::ChkStatusE, {statER, statEG, statEB}},
              {&O::ChkStatusI, {statIR, statIG, statIB}},
              {&O::ChkStatusT, {statTR, statTG, statTB}}});
    static const std::vector<Group> transmissive =
        Join(Join(Totals(), Colorimetric()),
             {{&O::ChkStatusV, {statV}},
              {&O::ChkStatusA, {statAR, statAG, statAB}},
              {&O::ChkStatusM, {statMR, statMG, statMB}}});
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
        for (const Column& c : g.Columns)
            if (c.ThresholdKey)
                out += KeywordLine(c.ThresholdKey, Format(d.*c.Threshold, ""));
    }
    return out;
}

std::string DiffColumnNames(int64_t type, const DiffExportOptions& o)
{
    std::string out;
    for (const Group& g : DiffExportGroups(type)) {
        if (!(o.*g.Option))
            continue;
        for (const Column& c : g.Columns)
            out.append(c.Name).append("\t").append(c.Flag).append("\t");
    }
    return out;
}

std::string DiffDataRow(const DifferenceState& d, const std::string& id1, std::size_t slot, int64_t type,
                        const DiffExportOptions& o)
{
    std::string out = CleanText(id1);
    for (const Group& g : DiffExportGroups(type)) {
        if (!(o.*g.Option))
            continue;
        for (const Column& c : g.Columns) {
            const std::vector<double>& a = d.*c.Array;
            const double value = slot < a.size() ? a[slot] : std::nan("");
            out.append("\t").append(ValueText(value)).append("\t").append(FlagText(value, d.*c.Threshold));
        }
    }
    out.append(kCRLF);
    return out;
}

DiffExportText ExportDifferences(const DifferenceState& d, const std::vector<DiffExportRow>& rows,
                                 const DiffExportOptions& o)
{
    DiffExportText result;
    std::vector<const DiffExportRow*> exported;
    for (const DiffExportRow& r : rows)
        if (o.RdoAll || r.Selected)
            exported.push_back(&r);
    const int64_t type = exported.empty() ? -1 : exported.front()->Type;

    std::vector<std::size_t> slots;
    std::string data;
    for (const DiffExportRow* r : exported) {
        if (r->Type != type) {
            ++result.OtherType;
            continue;
        }
        if (DiffExportGroups(type).empty())
            continue;
        data += DiffDataRow(d, r->Id1, r->Slot, type, o);
        slots.push_back(r->Slot);
        ++result.Written;
    }
    const PassFailStatistics stats = MetricStatistics(d, slots);

    std::string& out = result.Text;
    auto line = [&out](const std::string& text) { out.append(text).append("\n"); };
    line("Vantorel Differences");
    line("STATISTICS_DE_METRIC\t" + CleanText(d.PassFail));
    line("ALL_MEAN\t" + StatisticText(stats, stats.Mean));
    line("ALL_MAXIMUM\t" + StatisticText(stats, stats.Maximum));
    line("ALL_STD_DEV\t" + StatisticText(stats, stats.StdDev));
    const std::pair<bool O::*, std::pair<const char*, double S::*>> totals[] = {
        {&O::ChkdE1976, {"THRESHOLD_DE1976", &S::ThreshdEab}},
        {&O::ChkdE1994, {"THRESHOLD_DE1994", &S::ThreshdE94}},
        {&O::ChkdECMC, {"THRESHOLD_DECMC", &S::ThreshdECMC}},
        {&O::ChkdE2000, {"THRESHOLD_DE2000", &S::ThreshdE2000}}};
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
