// Acquisitions not built yet: each does nothing until its own file defines it.
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

void WinMeasSpecRefl::GetSpecimeni1Pro3() {}
void WinMeasSpecRefl::GetSpecimeni1Pro3_M3() {}
void WinMeasSpecRefl::GetSpecimeni1_M0M1M2() {}
void WinMeasSpecRefl::GetSpecimeni1Pro3_M0M1M2() {}
void WinMeasSpecRefl::GetSpecimen_eXact(int64_t) {}
void WinMeasSpecRefl::GetSpecimen_eXact_M0M2M3() {}
void WinMeasSpecRefl::GetSpecimenXTH(int64_t, std::shared_ptr<Specimen>&) {}
void WinMeasSpecRefl::GetSpecimenFD7(std::shared_ptr<Specimen>&) {}
void WinMeasSpecRefl::GetSpecimen() {}
void WinMeasSpecRefl::GetSpecimen_M0M1M2() {}
void WinMeasSpecRefl::GetSpecimenRemoteMYIRO() {}

void WinMeasSpecTrans::GetSpecimeni1Pro3(std::shared_ptr<Specimen>&) {}
void WinMeasSpecTrans::GetSpecimen() {}

void WinMeasSpecEmis::GetSpecimeni1Pro3(std::shared_ptr<Specimen>&) {}
void WinMeasSpecEmis::GetSpecimenFD7(std::shared_ptr<Specimen>&) {}
void WinMeasSpecEmis::GetSpecimen() {}

void WinMeasSpecEmisMon::GetSpecimeni1Pro3(std::shared_ptr<Specimen>&) {}
void WinMeasSpecEmisMon::GetSpecimen() {}
