#pragma once
// The differences panel of two selected specimens and the averages panel of
// three or more: their quantities, the colour-difference summary, and the
// rows of LstColorimetry in the groups chosen for the deciding specimen.
//
// The window's ShowDifferences resolves the two selected rows (first and
// second in list order), calls DifferenceSummaryOf for the "Differences" box
// and ShowDifferencesRows for the list; ShowAverages resolves the selected
// rows in list order and calls ShowAveragesRows. Neither yields to the event
// loop.
#include "collection/ColorValues.h"
#include "collection/ViewSettings.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

struct DisplayItems;
class Specimen;

enum class PanelKind { Differences, Averages };

// Differences (second minus first) or means of the panel's quantities.
// std::nullopt is a value that is not available: shown as an empty cell, or
// as "OOR" for the CCT of specimens that can be compared.
struct PanelQuantities {
    bool Comparable = true;  // false: two spectrum types, nothing is shown
    std::optional<double> SumSpectrum, Xt, Yt, Zt, xc, yc;
    std::optional<double> Lstar, astar, bstar, Cstarab;
    std::optional<double> Hab;  // differences: ΔH*ab; averages: mean hue angle hab
    std::optional<double> ustar, vstar, Cstaruv, suv;
    std::optional<double> Huv;  // differences: ΔH*uv; averages: mean hue angle huv
    std::optional<double> JCAM02, CCAM02, HCAM02, aCAM02, bCAM02;
    std::optional<double> uprime, vprime, SNI, Photometric, Radiometric, CCT;
    std::optional<double> Vdens, ISO1dens, ISO2dens;
    std::optional<double> AdensR, AdensG, AdensB, EdensR, EdensG, EdensB, IdensR, IdensG, IdensB;
    std::optional<double> MdensR, MdensG, MdensB, TdensR, TdensG, TdensB;
};

// Weights of the summary's colour differences; the window keeps them at 1.
struct DifferenceWeights {
    double CMCl = 1, CMCc = 1;
    double kL94 = 1, kC94 = 1, kH94 = 1;
    double kL2000 = 1, kC2000 = 1, kH2000 = 1;
};

// The "Differences" box: the texts of LbldEab, LbldE2000, LbldE94, LbldECMC
// and LblRMSE, or, for two spectrum types, empty texts and a short note.
struct DifferenceSummary {
    bool Comparable = true;
    double dEab = 0, dE2000 = 0, dE94 = 0, dECMC = 0, RMSD = 0;
    std::string LbldEab, LbldE2000, LbldE94, LbldECMC, LblRMSE;
    std::string Note;
};

inline constexpr const char* kNotComparableNote = "Different spectrum types: not comparable";

// Hue angle from h1 to h2 in degrees, the short way round: (-180, 180].
double HueAngleDifference(double h1, double h2);
// Mean direction of hue angles in degrees, 0 to below 360; std::nullopt when
// the angles cancel out (no mean direction) or there are none.
std::optional<double> HueAngleMean(const std::vector<double>& angles);

// The differences of a pair; values a read left are computed whole for it,
// into the reader open on the thread (kept by the pair where none is).
PanelQuantities DifferenceQuantities(const Specimen& first, const Specimen& second);
PanelQuantities MeanQuantities(const std::vector<const Specimen*>& selection);
// The same, or nothing once `stop` is asked (from any thread) before the end.
std::optional<PanelQuantities> MeanQuantities(const std::vector<const Specimen*>& selection, std::stop_token stop);

DifferenceSummary DifferenceSummaryOf(const Specimen& first, const Specimen& second,
                                      const DifferenceWeights& weights = {});

// The rows of either panel: the header row ("Differences" or "Averages" and
// view.ObsIllum), a blank row, and the group rows for the deciding
// specimen's type (nullptr: the header rows only).
std::vector<PanelRow> PanelRows(PanelKind kind, const PanelQuantities& q, const Specimen* deciding,
                                const CollectionViewSettings& view, const DisplayItems& flags);

// The whole list of each panel. The first specimen decides the groups of the
// differences panel, the last of the selection (list order) those of the
// averages panel.
std::vector<PanelRow> ShowDifferencesRows(const Specimen& first, const Specimen& second,
                                          const CollectionViewSettings& view, const DisplayItems& flags);
std::vector<PanelRow> ShowAveragesRows(const std::vector<const Specimen*>& selection,
                                       const CollectionViewSettings& view, const DisplayItems& flags);
