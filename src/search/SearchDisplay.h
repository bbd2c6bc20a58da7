#pragma once
// What the search window shows of a reference and a match: the spectrum
// graph's vertical axis for the reference's type, the curves, and numbers in
// their plain text form. Qt-free, so the plots can be checked on a graph core.
#include "common/Color.h"
#include "graph/G2DGroup.h"

#include <string>

class Graph2DCore;
class Specimen;

// Sets the vertical axis label, tick-label format and scale for the
// reference's spectrum type and returns the factor its values are plotted
// with: reflective and transmissive in percent on 0 to 100, emissive as
// stored on 0 to MaxVal (0 to 1 when MaxVal gives no positive range), an
// observer's label emptied with the scale kept. Any other type keeps the
// axis, empties the label and plots as stored.
double SetReferenceAxis(Graph2DCore& g, const Specimen& reference);

// A spectrum as a curve of 401 joined points (380 to 780 nm), 2 wide, named
// after its Id1.
G2DGroup SpectrumCurve(const Specimen& s, double factor, Color colour);

// Replaces the graph's curves by the reference alone, in black.
void PlotReference(Graph2DCore& g, const Specimen& reference);
// Replaces the graph's curves by the reference in black and a match in red,
// both on the reference's axis.
void PlotMatch(Graph2DCore& g, const Specimen& reference, const Specimen& match);

// A number in its plain text form (up to seven significant digits, the
// start-up decimal separator): 0.05, 0.1, 0.0123457.
std::string NumberText(double value);
