// Acquisitions not built yet: each does nothing until its own file defines it.
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

void WinMeasSpecRefl::GetSpecimen_M0M1M2() {}

