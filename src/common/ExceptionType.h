#pragma once
// The class name of a caught exception, for messages such as
// "An exception of type std::out_of_range was caught.".
#include <exception>
#include <string>

// The full (demangled) class name; empty when it cannot be told.
std::string ExceptionTypeName(const std::exception& e);
