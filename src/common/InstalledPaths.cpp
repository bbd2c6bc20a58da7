#include "common/InstalledPaths.h"

#include "common/Platform.h"

#include <filesystem>
#include <system_error>

// The install layout, relative to the folder of the installed program; set by
// the build from its install folders.
#ifndef VANTOREL_BIN_TO_DATA
#define VANTOREL_BIN_TO_DATA "../share/vantorel6"
#endif
#ifndef VANTOREL_BIN_TO_LIBRARIES
#define VANTOREL_BIN_TO_LIBRARIES "../lib/vantorel6"
#endif

namespace {
namespace fs = std::filesystem;

// The installed folder where it exists, else the build tree's.
std::string Lookup(const char* installed, const char* inBuildTree)
{
    const std::string program = platform().ApplicationFolder();
    if (program.empty())
        return {};
    std::error_code ec;
    const fs::path prefixed = (fs::path(program) / installed).lexically_normal();
    if (fs::is_directory(prefixed, ec))
        return prefixed.string();
    if (!*inBuildTree)
        return program;
    return (fs::path(program) / inBuildTree).lexically_normal().string();
}
} // namespace

std::string InstalledDataFolder()
{
    return Lookup(VANTOREL_BIN_TO_DATA, "");
}

std::string InstalledLibraryFolder()
{
    return Lookup(VANTOREL_BIN_TO_LIBRARIES, "Frameworks");
}
