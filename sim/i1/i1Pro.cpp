// The simulated i1Pro library.
#include "I1Sim.h"

I1_SIM_EXPORTS(I1_, uint32_t, int64_t, int64_t)

SIM_EXPORT int64_t I1_SetGlobalOption(const char* key, const char* value)
{
    sim::Log(std::string("I1_SetGlobalOption(") + key + "," + value + ")");
    int64_t c;
    return Failing("I1_SetGlobalOption", c) ? c : 0;
}
