// The simulated i1Pro3 library.
#include "I1Sim.h"

I1_SIM_EXPORTS(I1PRO3_, uint32_t, uint32_t, uint32_t)

namespace {
const sim::ControlChannel channel("i1Pro3", sim::I1Pro3, sim::I1Handlers(Lib(), ResetLib));
}
