#pragma once
// The calls that the i1Pro and i1Pro3 libraries share, by library file and
// function name; I1ProModule and I1Pro3Module name them.
#include "instruments/VendorLibrary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace I1Library {

constexpr int64_t kSpectrumValues = 36; // 380 to 730 nm at 10 nm
constexpr int64_t kDeviceSlots = 9;

inline int64_t DeviceCall(const std::string& file, const char* function, void* device)
{
    return VendorFn<int64_t (*)(void*)>(file, function)(device);
}

// Copies the 36 values only when the library reported success.
int64_t GetSpectrum(const std::string& file, const char* function, void* device,
                    std::vector<double>& spectrum, int64_t index);

int64_t SetOption(const std::string& file, const char* function, void* device,
                  const std::string& key, const std::string& value);

// The value up to its first zero byte and the length the library wrote back,
// whatever the result.
int64_t GetOption(const std::string& file, const char* function, void* device,
                  const std::string& key, std::string& value, int64_t& length);

// Fills at most the nine slots of the list; a count outside 0 .. 9 is bounded
// to it, and a list the library left null counts as no device.
template <typename Count, typename Result>
int64_t GetDevices(const std::string& file, const char* function,
                   std::array<void*, kDeviceSlots>& list, Count& count)
{
    void** slot = nullptr;
    const Result result = VendorFn<Result (*)(void***, Count*)>(file, function)(&slot, &count);
    if (!slot || count <= 0)
        count = 0;
    else if (count > static_cast<Count>(kDeviceSlots))
        count = static_cast<Count>(kDeviceSlots);
    for (Count i = 0; i < count; ++i)
        list[static_cast<std::size_t>(i)] = slot[i];
    return static_cast<int64_t>(result);
}

// "Unknown error code N" where a table has no text for the code.
std::string ErrorText(const std::string& tableText, int64_t code);

} // namespace I1Library
