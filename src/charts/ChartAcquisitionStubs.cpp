// The chart windows' acquisitions until each instrument's own lands.
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"

#include <QObject> // members of Qt windows

void WinMeasChartRefl::GetSpecimeni1() {}
void WinMeasChartRefl::GetSpecimenPRxxx(Specimen&) {}
void WinMeasChartRefl::GetSpecimenXTH(int64_t, Specimen&) {}
void WinMeasChartRefl::Flushi1() {}
void WinMeasChartRefl::GetSpecimenSpectrolino(Specimen&) {}
void WinMeasChartRefl::GetSpecimenFD7(Specimen&) {}
void WinMeasChartRefl::GetSpecimeni1_M0M1M2() {}
void WinMeasChartRefl::GetSpecimen_eXact(int64_t) {}
void WinMeasChartRefl::GetSpecimen_eXact_M0M2M3() {}
void WinMeasChartRefl::Flushi1Pro3() {}
void WinMeasChartRefl::GetSpecimeni1Pro3() {}
void WinMeasChartRefl::GetSpecimeni1Pro3_M0M1M2() {}
void WinMeasChartRefl::GetSpecimeni1Pro3_M3() {}
void WinMeasChartRefl::GetSpecimen() {}
void WinMeasChartRefl::GetSpecimen_M0M1M2() {}

void WinMeasChartTrans::Flushi1() {}
void WinMeasChartTrans::Flushi1Pro3() {}
void WinMeasChartTrans::GetSpecimeni1(Specimen&) {}
void WinMeasChartTrans::GetSpecimeni1Pro3(Specimen&) {}
void WinMeasChartTrans::GetSpecimenPRxxx(Specimen&) {}
void WinMeasChartTrans::GetSpecimenSpectrolino(Specimen&) {}
