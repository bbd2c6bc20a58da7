// The simulated i1Pro library.
#include "I1Sim.h"

I1_SIM_EXPORTS(I1_, uint32_t, int64_t, int64_t)

namespace {
const sim::ControlChannel channel("i1Pro", sim::I1Pro, sim::I1Handlers(Lib(), ResetLib));
}

SIM_EXPORT int64_t I1_SetGlobalOption(const char* key, const char* value)
{
    sim::ApiGuard guard;
    sim::Log(std::string("I1_SetGlobalOption(") + key + "," + value + ")");
    int64_t c;
    return Failing("I1_SetGlobalOption", c) ? c : 0;
}
