// The chart windows' acquisitions until each instrument's own lands.
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"

#include <QObject> // members of Qt windows

void WinMeasChartRefl::GetSpecimeni1() {}
void WinMeasChartRefl::Flushi1() {}
void WinMeasChartRefl::GetSpecimeni1_M0M1M2() {}
void WinMeasChartRefl::Flushi1Pro3() {}
void WinMeasChartRefl::GetSpecimeni1Pro3() {}
void WinMeasChartRefl::GetSpecimeni1Pro3_M0M1M2() {}
void WinMeasChartRefl::GetSpecimeni1Pro3_M3() {}
void WinMeasChartRefl::GetSpecimen() {}
void WinMeasChartRefl::GetSpecimen_M0M1M2() {}

