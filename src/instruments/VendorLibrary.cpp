#include "instruments/VendorLibrary.h"

#include "common/InstalledPaths.h"
#include "common/Platform.h"

#include <cstdlib>
#include <filesystem>

namespace {
std::string Describe(const std::string& function, const std::string& library, bool libraryMissing)
{
    // The makers' libraries do not come with the application: one not there
    // is the usual case, and the message says where it belongs.
    std::error_code ignored;
    if (libraryMissing && !std::filesystem::exists(library, ignored))
        return "** Error ** The instrument library " + library + " is not installed (function " + function
               + "). Put the maker's library there to use this instrument.";
    if (libraryMissing)
        return "** Error ** The instrument library " + library + " could not be loaded (function " + function + ").";
    return "** Error ** The function " + function + " was not found in the instrument library " + library + ".";
}
} // namespace

FunctionNotFoundError::FunctionNotFoundError(std::string function, std::string library, bool libraryMissing)
    : std::runtime_error(Describe(function, library, libraryMissing)),
      Function(std::move(function)), Library(std::move(library)), LibraryMissing(libraryMissing)
{
}

std::string VendorLibraryPath(const std::string& file)
{
    namespace fs = std::filesystem;
    // Read at every call, so a test or a user can point at other libraries without a restart.
    if (const char* folder = std::getenv("VANTOREL_FRAMEWORKS"); folder && *folder)
        return (fs::path(folder) / file).lexically_normal().string();
    return (fs::path(InstalledLibraryFolder()) / file).lexically_normal().string();
}

void* VendorFunction(const std::string& file, const char* function)
{
    const std::string path = VendorLibraryPath(file);
    LibraryHandle library = platform().OpenLibrary(path);
    if (!library)
        throw FunctionNotFoundError(function, path, true);
    void* address = platform().FindSymbol(library, function);
    if (!address)
        throw FunctionNotFoundError(function, path, false);
    return address;
}
