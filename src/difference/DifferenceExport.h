#pragma once
// The difference export: a TAB-separated text file with a header, the
// statistics of the pass/fail metric over the exported rows, the thresholds
// of the chosen quantities, one column-name line and one data row per
// exported test row.
//
// Which columns a file has follows the spectrum type of the first exported
// test; a row of another type would not line up with those names, so it is
// left out and counted apart. Row r takes its identifier from the specimen
// its index column names and its differences from slot r, where the
// calculation put that specimen's differences.
//
// The frame lines end with a line feed, the threshold lines and data rows
// with CR LF, as the file has always been written.
#include "difference/DifferenceState.h"

#include <cstdint>
#include <string>
#include <vector>

// The export options dialog's choices in its reading order: all rows or the
// selected ones, then the 26 check boxes.
struct DiffExportOptions {
    bool RdoAll = true;
    bool ChkdE1976 = true, ChkdE1994 = false, ChkdECMC = false, ChkdE2000 = false;
    bool ChkSpectrum = false;
    bool ChkXYZ = false, ChkxyY = false, ChkSpectralSum = false;
    bool ChkLab = true, ChkLCHab = false, ChkLabCh = false;
    bool ChkLuv = false, ChkLChuv = false, ChkLuvChs = false;
    bool ChkJCh = false, ChkJab = false, ChkJChab = false;
    bool ChkICCT = false, ChkStatusV = false, ChkISO1 = false, ChkISO2 = false;
    bool ChkStatusA = false, ChkStatusE = false, ChkStatusI = false, ChkStatusM = false, ChkStatusT = false;
};

// The 26 check boxes in the dialog's reading order, with their captions.
struct DiffExportCheck {
    const char* Name;
    const char* Caption;
    bool DiffExportOptions::*Option;
};
const std::vector<DiffExportCheck>& DiffExportChecks();

// One quantity of the file: its difference column, the flag column after it,
// the slot array it reads, its threshold and its threshold line's key (none
// for the colour-difference totals, whose lines the header writes).
struct DiffExportColumn {
    const char* Name;
    const char* Flag;
    std::vector<double> DifferenceState::*Array;
    double DifferenceState::*Threshold;
    const char* ThresholdKey;
};
// The columns one ticked check box brings to an export of one spectrum type,
// in file order; empty when the box brings none to that type.
struct DiffExportGroup {
    bool DiffExportOptions::*Option;
    std::vector<DiffExportColumn> Columns;
};
// The groups of a spectrum type in file order; empty for a type that has no
// columns (observer, or a type outside 0 to 4).
const std::vector<DiffExportGroup>& DiffExportGroups(int64_t type);

// The threshold lines of a type's ticked groups, each ending in CR LF.
std::string DiffThresholdBlock(const DifferenceState& d, int64_t type, const DiffExportOptions& o);
// The column names of a type's ticked groups, each followed by a TAB.
std::string DiffColumnNames(int64_t type, const DiffExportOptions& o);
// One data row: the identifier (TABs and line ends made blanks), then per
// column TAB value TAB flag, then CR LF. A slot without a value is "n/a"
// and fails.
std::string DiffDataRow(const DifferenceState& d, const std::string& id1, std::size_t slot, int64_t type,
                        const DiffExportOptions& o);

// The writers of each spectrum type under the names the window's export
// knows them by.
inline std::string Write_Emissive_Light_Thresholds(const DifferenceState& d, const DiffExportOptions& o)
{
    return DiffThresholdBlock(d, 0, o);
}
inline std::string Write_Emissive_Monitor_Thresholds(const DifferenceState& d, const DiffExportOptions& o)
{
    return DiffThresholdBlock(d, 1, o);
}
inline std::string Write_Reflective_Thresholds(const DifferenceState& d, const DiffExportOptions& o)
{
    return DiffThresholdBlock(d, 3, o);
}
inline std::string Write_Transmissive_Thresholds(const DifferenceState& d, const DiffExportOptions& o)
{
    return DiffThresholdBlock(d, 4, o);
}
inline std::string Write_Emissive_Light_Format(const DiffExportOptions& o) { return DiffColumnNames(0, o); }
inline std::string Write_Emissive_Monitor_Format(const DiffExportOptions& o) { return DiffColumnNames(1, o); }
inline std::string Write_Reflective_Format(const DiffExportOptions& o) { return DiffColumnNames(3, o); }
inline std::string Write_Transmissive_Format(const DiffExportOptions& o) { return DiffColumnNames(4, o); }
inline std::string Write_Emissive_Light_Differences(const DifferenceState& d, const std::string& id1, std::size_t slot,
                                                    const DiffExportOptions& o)
{
    return DiffDataRow(d, id1, slot, 0, o);
}
inline std::string Write_Emissive_Monitor_Differences(const DifferenceState& d, const std::string& id1,
                                                      std::size_t slot, const DiffExportOptions& o)
{
    return DiffDataRow(d, id1, slot, 1, o);
}
inline std::string Write_Reflective_Differences(const DifferenceState& d, const std::string& id1, std::size_t slot,
                                                const DiffExportOptions& o)
{
    return DiffDataRow(d, id1, slot, 3, o);
}
inline std::string Write_Transmissive_Differences(const DifferenceState& d, const std::string& id1, std::size_t slot,
                                                  const DiffExportOptions& o)
{
    return DiffDataRow(d, id1, slot, 4, o);
}

// A test row of the list as the export sees it.
struct DiffExportRow {
    std::string Id1;    // of the specimen the row's index column names
    std::size_t Slot;   // the row's position: its differences' slot
    int64_t Type;       // that specimen's spectrum type
    bool Selected;
};

struct DiffExportText {
    std::string Text;
    int64_t Written = 0;     // data rows written: NUMBER_OF_SETS
    int64_t OtherType = 0;   // rows left out for another type than the first
};

// The whole file for the rows in list order. The statistics cover the
// exported rows that hold a value of the metric.
DiffExportText ExportDifferences(const DifferenceState& d, const std::vector<DiffExportRow>& rows,
                                 const DiffExportOptions& o);

// The file name proposed for an export from a window of that title.
std::string DiffExportFileName(const std::string& windowTitle);

// What the user is told of rows left out for their spectrum type.
std::string DiffExportLeftOutMessage(int64_t rows);

inline constexpr const char* kDiffExportWriteError = "Error writing to the difference export file.";
