/*
 * Fills in the state of a Difference window and holds the tables that tie field names to its
 * numbers. TakeSettings puts the opening conditions in place, looping over ThresholdFields to copy
 * each application setting into its threshold, and ResizeResults keeps the result arrays at one
 * length. Both tables store pointers to members, so a loop or a lookup by field name reaches a
 * value without a branch per quantity. ReadFieldNumber and FieldText turn field text into a number
 * and back.
 */
#include "difference/DifferenceState.h"

#include "collection/CollectionDefaults.h"
#include "colour/ConditionNames.h"
#include "colour/MonitorProfile.h"
#include "common/NumberFormat.h"
#include "difference/DifferenceDefaults.h"
#include "specimen/Specimen.h"

#include <cctype>
#include <limits>
#include <stdexcept>

// The pointers lead into this object and are good only while it lives. The list must name exactly
// 46 arrays: with one left out, the last entry would be a null pointer that ResizeResults then
// follows.
std::array<std::vector<double>*, 46> DifferenceState::DifferenceArrays()
{
    return {&dXt,     &dYt,     &dZt,     &dxc,     &dyc,     &dSum,    &dLstar,  &dastar,  &dbstar,  &dCstarab,
            &dhab,    &dEc,     &dustar,  &dvstar,  &dCstaruv, &dhuv,   &dsuv,    &dJCIE,   &dCCIE,   &dhCIE,
            &dacCIE,  &dbcCIE,  &dPhoto,  &dCCT,    &dVdens,  &dISO1,   &dISO2,   &dAdensR, &dAdensG, &dAdensB,
            &dEdensR, &dEdensG, &dEdensB, &dIdensR, &dIdensG, &dIdensB, &dMdensR, &dMdensG, &dMdensB, &dTdensR,
            &dTdensG, &dTdensB, &dEab,    &dE94,    &dECMC,   &dE2000};
}

// Existing slots keep their results; only added ones are filled. Going from 3 rows to 5 leaves
// slots 0 to 2 alone and gives slots 3 and 4 NaN and false, while a smaller count cuts slots off
// the end.
void DifferenceState::ResizeResults(std::size_t count)
{
    Mismatch.resize(count, false);
    testpf.resize(count, false);
    for (std::vector<double>* a : DifferenceArrays())
        a->resize(count, std::numeric_limits<double>::quiet_NaN()); // no value until paired
}

// Specimen lists, result arrays and the 1994 and 2000 weights are not touched here; of the
// weights, only the two CMC ones are set back to 1.
void DifferenceState::TakeSettings(const CollectionDefaults& collection, const DifferenceDefaults& difference,
                                   const MonitorProfile& monitor, const std::vector<double>& illuminantRow)
{
    observer = collection.CollObserver;
    IlluminantIndex = collection.CollIlluminant;
    ColorimetryIlluminant = illuminantRow;
    // The illuminant ends up with exactly 401 values whatever the length of the row: a shorter one
    // is filled up with zeros, a longer one is cut.
    ColorimetryIlluminant.resize(401, 0.0);
    LuminanceAmbient = 200;
    // "average" is a row of the surround table, so the result needs no test; it sets the factors
    // to 0.69, 1.0 and 1.0.
    SurroundFactors("average", Ccoef, ChromInductFactor, DegreeOfAdapt);
    CMCl = 1.0;
    CMCc = 1.0;
    LightUnits = 0;
    PassFail = "dE(ab)";
    // Each table row pairs a member of this state with a member of the defaults, so a threshold
    // added to the table is copied here without further code.
    for (const ThresholdField& t : ThresholdFields())
        this->*t.Threshold = difference.*t.Setting;
    // Only the address is kept, so the monitor profile must outlive this state. The gamma values
    // and the companding below are copies and stay as they are when the profile changes.
    matXYZtoRGB = &monitor.MonXYZtoRGB;
    minvgamma = monitor.MonInvGamma;
    mgamma = monitor.MonGamma;
    compand = monitor.MonCompand;
    RelCalculate = false;
    // New specimens are made for both relative references, so the pointers are not null even while
    // the two flags are false.
    RelSpec = std::make_shared<Specimen>();
    RelRefCalculate = false;
    RelRefSpec = std::make_shared<Specimen>();
    EnableDiffExport = false;
}

const std::array<ThresholdField, 47>& ThresholdFields()
{
    using S = DifferenceState;
    using A = DifferenceDefaults;
    // Built at the first call and then shared, so references to its rows stay valid until the
    // program ends. The number of rows must match the 47 in the type, since missing ones would be
    // filled with null pointers. Field and member names do not always agree (FldThreshdHstaruv
    // belongs to Threshdhuv), which is why each row spells out its pairing.
    static const std::array<ThresholdField, 47> fields = {{
        {"FldThreshdEc", &S::ThreshdEc, &A::DiffThreshdEC, false, "THRESHOLD_DE_C"},
        {"FldThreshdStatMB", &S::ThreshdMdensB, &A::DiffThreshdMdensB, false, "THRESHOLD_DSTATUS_M/B"},
        {"FldThreshdStatAB", &S::ThreshdAdensB, &A::DiffThreshdAdensB, false, "THRESHOLD_DSTATUS_A/B"},
        {"FldThreshdStatTB", &S::ThreshdTdensB, &A::DiffThreshdTdensB, false, "THRESHOLD_DSTATUS_T/B"},
        {"FldThreshdStatIB", &S::ThreshdIdensB, &A::DiffThreshdIdensB, false, "THRESHOLD_DSTATUS_I/B"},
        {"FldThreshdStatEB", &S::ThreshdEdensB, &A::DiffThreshdEdensB, false, "THRESHOLD_DSTATUS_E/B"},
        {"FldThreshdISO2", &S::ThreshdISO2, &A::DiffThreshdISO2, false, "THRESHOLD_DSTATUS_ISO2"},
        {"FldThreshdStatV", &S::ThreshdVdens, &A::DiffThreshdVdens, true, "THRESHOLD_DSTATUS_V"},
        {"FldThreshdISO1", &S::ThreshdISO1, &A::DiffThreshdISO1, false, "THRESHOLD_DSTATUS_ISO1"},
        {"FldThreshdStatAR", &S::ThreshdAdensR, &A::DiffThreshdAdensR, false, "THRESHOLD_DSTATUS_A/R"},
        {"FldThreshdStatAG", &S::ThreshdAdensG, &A::DiffThreshdAdensG, false, "THRESHOLD_DSTATUS_A/G"},
        {"FldThreshdStatER", &S::ThreshdEdensR, &A::DiffThreshdEdensR, false, "THRESHOLD_DSTATUS_E/R"},
        {"FldThreshdStatEG", &S::ThreshdEdensG, &A::DiffThreshdEdensG, false, "THRESHOLD_DSTATUS_E/G"},
        {"FldThreshdStatIR", &S::ThreshdIdensR, &A::DiffThreshdIdensR, false, "THRESHOLD_DSTATUS_I/R"},
        {"FldThreshdStatIG", &S::ThreshdIdensG, &A::DiffThreshdIdensG, false, "THRESHOLD_DSTATUS_I/G"},
        {"FldThreshdStatMR", &S::ThreshdMdensR, &A::DiffThreshdMdensR, false, "THRESHOLD_DSTATUS_M/R"},
        {"FldThreshdStatMG", &S::ThreshdMdensG, &A::DiffThreshdMdensG, false, "THRESHOLD_DSTATUS_M/G"},
        {"FldThreshdStatTR", &S::ThreshdTdensR, &A::DiffThreshdTdensR, true, "THRESHOLD_DSTATUS_T/R"},
        {"FldThreshdStatTG", &S::ThreshdTdensG, &A::DiffThreshdTdensG, true, "THRESHOLD_DSTATUS_T/G"},
        {"FldThreshdCCT", &S::ThreshdCCT, &A::DiffThreshdCCT, true, "THRESHOLD_DCCT"},
        {"FldThreshdlux", &S::Threshdlux, &A::DiffThreshdlux, false, "THRESHOLD_DLUX"},
        {"FldThreshdcd", &S::Threshdcd, &A::DiffThreshdcd, false, "THRESHOLD_DCD"},
        {"FldThreshdacCIE", &S::ThreshdacCIE, &A::DiffThreshdacCIE, false, "THRESHOLD_DJCH_A"},
        {"FldThreshdbcCIE", &S::ThreshdbcCIE, &A::DiffThreshdbcCIE, false, "THRESHOLD_DJCH_B"},
        {"FldThreshdhCIE", &S::ThreshdHCIE, &A::DiffThreshdHCIE, false, "THRESHOLD_DJCH_H"},
        {"FldThreshdJCIE", &S::ThreshdJCIE, &A::DiffThreshdJCIE, false, "THRESHOLD_DJCH_J"},
        {"FldThreshdCCIE", &S::ThreshdCCIE, &A::DiffThreshdCCIE, false, "THRESHOLD_DJCH_C"},
        {"FldThreshdSum", &S::ThreshdSum, &A::DiffThreshdSum, true, "THRESHOLD_DSPECTRAL_SUM"},
        {"FldThreshdsuv", &S::Threshdsuv, &A::DiffThreshdsuv, true, "THRESHOLD_DLUV_S"},
        {"FldThreshdustar", &S::Threshdustar, &A::DiffThreshdustar, true, "THRESHOLD_DLUV_U"},
        {"FldThreshdvstar", &S::Threshdvstar, &A::DiffThreshdvstar, true, "THRESHOLD_DLUV_V"},
        {"FldThreshdCstaruv", &S::ThreshdCstaruv, &A::DiffThreshdCstaruv, false, "THRESHOLD_DLUV_C"},
        {"FldThreshdHstaruv", &S::Threshdhuv, &A::DiffThreshdhuv, false, "THRESHOLD_DLUV_H"},
        {"FldThreshdbstar", &S::Threshdbstar, &A::DiffThreshdbstar, false, "THRESHOLD_DLAB_B"},
        {"FldThreshdLstar", &S::ThreshdLstar, &A::DiffThreshdLstar, false, "THRESHOLD_DLAB_L"},
        {"FldThreshdastar", &S::Threshdastar, &A::DiffThreshdastar, false, "THRESHOLD_DLAB_A"},
        {"FldThreshdHstarab", &S::Threshdhab, &A::DiffThreshdhab, false, "THRESHOLD_DLAB_H"},
        {"FldThreshdCstarab", &S::ThreshdCstarab, &A::DiffThreshdCstarab, false, "THRESHOLD_DLAB_C"},
        {"FldThreshdECMC", &S::ThreshdECMC, &A::DiffThreshdECMC, true, "THRESHOLD_DE_CMC"},
        {"FldThreshdE2000", &S::ThreshdE2000, &A::DiffThreshdE2000, true, "THRESHOLD_DE_2000"},
        {"FldThreshdyc", &S::Threshdyc, &A::DiffThreshdyc, true, "THRESHOLD_DXYY_Y"},
        {"FldThreshdxc", &S::Threshdxc, &A::DiffThreshdxc, true, "THRESHOLD_DXYY_X"},
        {"FldThreshdZt", &S::ThreshdZt, &A::DiffThreshdZt, true, "THRESHOLD_DXYZ_Z"},
        {"FldThreshdE94", &S::ThreshdE94, &A::DiffThreshdE94, true, "THRESHOLD_DE_1994"},
        {"FldThreshdEab", &S::ThreshdEab, &A::DiffThreshdEab, true, "THRESHOLD_DE_1976"},
        {"FldThreshdYt", &S::ThreshdYt, &A::DiffThreshdYt, true, "THRESHOLD_DXYZ_Y"},
        {"FldThreshdXt", &S::ThreshdXt, &A::DiffThreshdXt, true, "THRESHOLD_DXYZ_X"},
    }};
    return fields;
}

const std::array<WeightField, 8>& WeightFields()
{
    using S = DifferenceState;
    // Same scheme as the thresholds, but without a setting to start from: the weights begin at the
    // 1.0 given in the struct.
    static const std::array<WeightField, 8> fields = {{
        {"FldCMCl", &S::CMCl, "DE_CMC_L"},
        {"FldCMCc", &S::CMCc, "DE_CMC_C"},
        {"Fld1994kL", &S::kL94, "DE_1994_KL"},
        {"Fld1994kC", &S::kC94, "DE_1994_KC"},
        {"Fld1994kH", &S::kH94, "DE_1994_KH"},
        {"Fld2000kL", &S::kL2000, "DE_2000_KL"},
        {"Fld2000kC", &S::kC2000, "DE_2000_KC"},
        {"Fld2000kH", &S::kH2000, "DE_2000_KH"},
    }};
    return fields;
}

// Goes through the table row by row and compares the exact text, case included: "FldThreshdEc"
// finds the first row, "fldthreshdec" throws. The reference returned points into the shared table.
const ThresholdField& ThresholdNamed(std::string_view field)
{
    for (const ThresholdField& t : ThresholdFields())
        if (field == t.Field)
            return t;
    throw std::out_of_range("no threshold field " + std::string(field));
}

// Works as ThresholdNamed does, over the eight weights.
const WeightField& WeightNamed(std::string_view field)
{
    for (const WeightField& w : WeightFields())
        if (field == w.Field)
            return w;
    throw std::out_of_range("no weight field " + std::string(field));
}

bool SurroundFactors(std::string_view row, double& c, double& Nc, double& F)
{
    struct Surround {
        std::string_view Row;
        double C, Nc, F;
    };
    // The numbers stand in the order C, Nc, F of the struct; "dim" gives 0.59, 0.9 and 0.9. The
    // three outputs are written only after a match.
    static constexpr Surround table[] = {{"dark", 0.525, 0.8, 0.8}, {"dim", 0.59, 0.9, 0.9}, {"average", 0.69, 1.0, 1.0}};
    for (const Surround& s : table)
        if (s.Row == row) {
            c = s.C;
            Nc = s.Nc;
            F = s.F;
            return true;
        }
    return false;
}

std::string ObsIllumCaption(int64_t observer, int64_t illuminant, bool relative)
{
    // Every observer index other than 1 is taken as 0, so ObserverWord is asked only for 0 or 1.
    std::string caption(ObserverWord(observer == 1 ? 1 : 0));
    caption += '/';
    caption += IlluminantWord(illuminant);
    caption += relative ? " Rel" : " Abs";
    return caption;
}

// Checks the form of the whole text first and converts last, so `value` keeps its old content
// whenever the result is false. For " -1,5e2 " the blanks go, then the sign, "1", the comma, "5",
// "e" and "2" are stepped over, and the scan stops exactly at the end.
bool ReadFieldNumber(std::string_view text, double& value)
{
    std::size_t i = 0, n = text.size();
    // Only space and tab count as blanks; a line feed makes the text fail.
    auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    while (i < n && blank(i))
        ++i;
    while (n > i && blank(n - 1))
        --n;
    std::size_t k = i;
    // Moves k past a run of digits and returns how many there were, so the callers can tell an
    // empty run.
    auto digits = [&] {
        const std::size_t from = k;
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // non-ASCII text can have as plain char.
        while (k < n && std::isdigit(static_cast<unsigned char>(text[k])))
            ++k;
        return k - from;
    };
    if (k < n && (text[k] == '+' || text[k] == '-'))
        ++k;
    // Digits on both sides of the separator are added up, so "5." and ".5" pass while "." and an
    // empty text fail. Only one separator is stepped over: "1,234.5" stops at the point and is
    // refused.
    std::size_t mantissa = digits();
    if (k < n && (text[k] == '.' || text[k] == ','))
        ++k, mantissa += digits();
    if (mantissa == 0)
        return false;
    if (k < n && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        if (k < n && (text[k] == '+' || text[k] == '-'))
            ++k;
        // An exponent sign needs digits after it, so "1e" and "1e+" are refused.
        if (digits() == 0)
            return false;
    }
    // Anything left over, as in "5 mm", refuses the whole text.
    if (k != n)
        return false;
    value = ValAnySeparator(text.substr(i, n - i));
    return true;
}

// The pattern has ten optional decimal places, so whole numbers are shown without a decimal part.
std::string FieldText(double value) { return Format(value, "-#0.##########"); }
