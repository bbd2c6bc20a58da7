#pragma once
// Reaching the instrument makers' libraries: each wrapper looks its function up
// by name at every call, from the application's library folder
// (common/InstalledPaths.h) or from the folder named by VANTOREL_FRAMEWORKS. A library once loaded stays loaded: the MYIRO-1
// library runs its event thread inside it.
#include "instruments/SerialLink.h"

#include <optional>
#include <stdexcept>
#include <string>

// Raised when a library or one of its functions cannot be found.
class FunctionNotFoundError : public std::runtime_error {
public:
    FunctionNotFoundError(std::string function, std::string library, bool libraryMissing);
    std::string Function;
    std::string Library;
    bool LibraryMissing;
};

// The full path of a vendor library file ("libi1Pro.so" ...).
std::string VendorLibraryPath(const std::string& file);

// The address of a function of a vendor library; throws FunctionNotFoundError.
void* VendorFunction(const std::string& file, const char* function);

template <typename Fn>
Fn VendorFn(const std::string& file, const char* function)
{
    return reinterpret_cast<Fn>(VendorFunction(file, function));
}

// Runs one user action or timer tick that calls a vendor library; a missing
// library or function, or a serial instrument that does not answer in time,
// ends the action. Its message then, for the window to say; else nullopt.
template <typename F>
std::optional<std::string> InstrumentActionError(F&& action)
{
    try {
        action();
        return std::nullopt;
    } catch (const FunctionNotFoundError& e) {
        return std::string(e.what());
    } catch (const SerialReplyError& e) {
        return std::string(e.what());
    }
}
