// The simulated i1Pro3 library.
#include "I1Sim.h"

I1_SIM_EXPORTS(I1PRO3_, uint32_t, uint32_t, uint32_t)
