#pragma once
// The Sim_* controls of a simulated vendor library, reached through the same
// load as the application's own calls.
#include "testing/RecordingPlatform.h"
#include "instruments/VendorLibrary.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The Sim_* controls of one simulated library, reached through the same load.
class SimLibrary {
public:
    explicit SimLibrary(std::string file) : file_(std::move(file)) {}

    template <typename Fn>
    Fn Control(const char* name) const
    {
        return VendorFn<Fn>(file_, name);
    }
    void Reset() const { Control<void (*)()>("Sim_Reset")(); }
    void ClearLog() const { Control<void (*)()>("Sim_ClearLog")(); }
    void Target(int kind, int variant = 0) const { Control<void (*)(int, int)>("Sim_SetTarget")(kind, variant); }
    void NoiseFree() const { Control<void (*)(int)>("Sim_SetNoiseFree")(1); }
    // The next measurements read the target times these factors, one each.
    void QueueFactors(std::initializer_list<double> factors) const
    {
        for (double f : factors)
            Control<void (*)(double)>("Sim_QueueFactor")(f);
    }
    // The nth call of function (from now) fails with the code.
    void Fail(const char* function, int64_t nth, int64_t code) const
    {
        Control<void (*)(const char*, int64_t, int64_t)>("Sim_FailCall")(function, nth, code);
    }
    std::vector<std::string> Calls() const
    {
        auto log = Control<int64_t (*)(char*, int64_t)>("Sim_CallLog");
        std::string text(static_cast<std::size_t>(log(nullptr, 0)) + 1, '\0');
        log(text.data(), static_cast<int64_t>(text.size()));
        std::vector<std::string> calls;
        std::istringstream in(text.c_str());
        for (std::string line; std::getline(in, line);)
            calls.push_back(line);
        return calls;
    }

private:
    std::string file_;
};

// Makes the platform load the library file as the simulated library less one
// function: the functions named (Sim_ controls included) are the simulated
// library's own, the missing one is not found.
inline void InstallLibraryWithout(RecordingPlatform& rec, const std::string& file,
                                  std::initializer_list<const char*> functions, const std::string& missing)
{
    std::map<std::string, void*> symbols;
    for (const char* f : functions)
        if (f != missing)
            symbols[f] = VendorFunction(file, f);
    rec.AddLibrary(file, symbols);
}
