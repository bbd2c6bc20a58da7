#pragma once
// The graph library's controls in the windows' forms: the design every
// form's graph starts with, and the makers of the rectangle, colour-selector,
// colour-patch and graph kinds, registered with the forms at start-up.
#include <QWidget>

class Graph2D;

namespace FormControls {

// The design values every graph of a form starts with.
void SetGraphDesign(Graph2D* g);
// Lets the forms make the graph library's kinds.
void RegisterGraphKinds();

} // namespace FormControls
