/*
 * Reads the exception's runtime type name and demangles it, falling back to the mangled name.
 */
#include "common/ExceptionType.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string ExceptionTypeName(const std::exception& e)
{
    const char* mangled = typeid(e).name();
    if (!mangled)
        return {};
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}
