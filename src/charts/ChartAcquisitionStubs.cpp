// The chart windows' acquisitions until each instrument's own lands.
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"

#include <QObject> // members of Qt windows

// These bodies are empty, so a call returns at once: the Specimen passed in keeps its contents, no
// reading is counted and no error is raised. A caller cannot tell this from the return, since they
// are all void.
void WinMeasChartRefl::GetSpecimenPRxxx(Specimen&) {}
void WinMeasChartRefl::GetSpecimenXTH(int64_t, Specimen&) {}
void WinMeasChartRefl::GetSpecimenSpectrolino(Specimen&) {}
void WinMeasChartRefl::GetSpecimenFD7(Specimen&) {}
void WinMeasChartRefl::GetSpecimen_eXact(int64_t) {}
void WinMeasChartRefl::GetSpecimen_eXact_M0M2M3() {}

void WinMeasChartTrans::Flushi1() {}
void WinMeasChartTrans::Flushi1Pro3() {}
void WinMeasChartTrans::GetSpecimeni1(Specimen&) {}
void WinMeasChartTrans::GetSpecimeni1Pro3(Specimen&) {}
void WinMeasChartTrans::GetSpecimenPRxxx(Specimen&) {}
void WinMeasChartTrans::GetSpecimenSpectrolino(Specimen&) {}
