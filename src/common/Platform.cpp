#include "common/Platform.h"

#include <stdexcept>

namespace {

Platform* gInstalled = nullptr;
Platform* gDefault = nullptr;

} // namespace

Platform& platform()
{
    if (gInstalled)
        return *gInstalled;
    if (gDefault)
        return *gDefault;
    throw std::logic_error("No platform is installed");
}

void setPlatform(Platform* p) { gInstalled = p; }

void setDefaultPlatform(Platform* p) { gDefault = p; }
