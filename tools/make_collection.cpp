// Writes a large chart-and-lights collection document (version 50 unless
// told) for tests and benchmarks:
//   make_collection [--reflective N] [--emissive N] [--seed S] [--version V] OUTPUT
#include "ChartCollection.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

template <class T>
bool ParseNumber(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: make_collection [--reflective N] [--emissive N] [--seed S] [--version V] OUTPUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    ChartCollection::Options options;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--reflective" && hasValue) {
            if (!ParseNumber(argv[++i], options.Reflective))
                return Usage();
        } else if (arg == "--emissive" && hasValue) {
            if (!ParseNumber(argv[++i], options.Emissive))
                return Usage();
        } else if (arg == "--seed" && hasValue) {
            if (!ParseNumber(argv[++i], options.Seed))
                return Usage();
        } else if (arg == "--version" && hasValue) {
            if (!ParseNumber(argv[++i], options.Version))
                return Usage();
        } else if (output.empty() && !arg.starts_with("--")) {
            output = arg;
        } else {
            return Usage();
        }
    }
    if (output.empty())
        return Usage();

    std::string error;
    if (!ChartCollection::SaveDocument(output, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %lld specimens\n", output.c_str(), static_cast<long long>(options.Reflective + options.Emissive));
    return 0;
}
