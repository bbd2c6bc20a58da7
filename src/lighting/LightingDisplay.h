#pragma once
// What the Lighting window shows of one light source, without any widget:
// the texts of its value labels, and the set-up and content of its six
// graphs (spectral power, colour vector graphic, sample fidelity, and the
// local chroma shift, hue shift and fidelity of the 16 hue bins). Every
// value is read from the source's record; nothing is computed but the
// scaling of the two spectra.
#include <string>

class Graph2DCore;
class Specimen;

// What the window shows, and the report prints, for a source it cannot rate.
inline constexpr const char* kAnalysisUnavailable = "Analysis unavailable. The CCT is Out-of-Range.";

// The window's texts for a source.
struct LightingLabels {
    bool OutOfRange = false; // no CCT above 0
    std::string x, y, uprime, vprime;
    std::string Note;
    std::string Ra, R114, R9, R12;
};
LightingLabels LightingLabelTexts(const Specimen& s);

// The six graphs, in the order the window configures them.
enum class LightingGraph { Source, CV, LCS, LHS, LCF, CSF };

// The fixed frame of a graph: geometry, scales, axis titles, tick masks and
// switches (the caller then sets the background picture and initialises).
void SetUpLightingGraph(Graph2DCore& g, LightingGraph which);

// Replaces the graph's content by the source's.
void DrawSpectralPower(Graph2DCore& g, const Specimen& s);
void DrawColorVectorGraphic(Graph2DCore& g, const Specimen& s);
void DrawSampleFidelity(Graph2DCore& g, const Specimen& s);
// One of the three hue-bin graphs (LCS, LHS or LCF).
void DrawHueBinGraph(Graph2DCore& g, LightingGraph which, const Specimen& s);
