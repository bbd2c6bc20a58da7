// Acquisitions not built yet: each does nothing until its own file defines it.
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

void WinMeasSpecRefl::GetSpecimenPRxxx(std::shared_ptr<Specimen>&) {}
void WinMeasSpecRefl::GetSpecimenSpectrolino(std::shared_ptr<Specimen>&) {}

void WinMeasSpecTrans::GetSpecimenPRxxx(std::shared_ptr<Specimen>&) {}
void WinMeasSpecTrans::GetSpecimenSpectrolino(std::shared_ptr<Specimen>&) {}

void WinMeasSpecEmis::GetSpecimenPRxxx(std::shared_ptr<Specimen>&) {}
void WinMeasSpecEmis::GetSpecimenSpectrolino(std::shared_ptr<Specimen>&) {}

void WinMeasSpecEmisMon::GetSpecimenPRxxx(std::shared_ptr<Specimen>&) {}
void WinMeasSpecEmisMon::GetSpecimenSpectrolino(std::shared_ptr<Specimen>&) {}
