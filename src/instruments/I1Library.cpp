/*
 * Holds the call patterns common to both i1 libraries; the caller names the library file and
 * function, and results come back through plain buffers that are copied into C++ types.
 */
#include "instruments/I1Library.h"

#include "common/Platform.h"

namespace I1Library {

int64_t GetSpectrum(const std::string& file, const char* function, void* device,
                    std::vector<double>& spectrum, int64_t index)
{
    std::array<float, kSpectrumValues> buffer{};
    auto fn = VendorFn<int64_t (*)(void*, float*, int64_t)>(file, function);
    const int64_t result = fn(device, buffer.data(), index);
    if (result != 0)
        return result;
    // A shorter vector grows to 36 elements; a longer one keeps its size and its elements from 36
    // on.
    if (spectrum.size() < buffer.size())
        spectrum.resize(buffer.size(), 0.0);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        spectrum[i] = static_cast<double>(buffer[i]);
        platform().WaitTicks(0);
    }
    return 0;
}

int64_t SetOption(const std::string& file, const char* function, void* device,
                  const std::string& key, const std::string& value)
{
    auto fn = VendorFn<int64_t (*)(void*, const char*, const char*)>(file, function);
    return fn(device, key.c_str(), value.c_str());
}

int64_t GetOption(const std::string& file, const char* function, void* device,
                  const std::string& key, std::string& value, int64_t& length)
{
    std::array<char, 1024> buffer{};
    // Passed in as the buffer's capacity and overwritten by the library, which is why `length` can
    // differ from the size of `value`.
    uint32_t size = buffer.size();
    auto fn = VendorFn<uint32_t (*)(void*, const char*, char*, uint32_t*)>(file, function);
    const uint32_t result = fn(device, key.c_str(), buffer.data(), &size);
    std::size_t n = 0;
    // Bounded by the buffer, so a value filling all 1024 characters without a zero byte is still
    // read within it.
    while (n < buffer.size() && buffer[n] != '\0')
        ++n;
    value.assign(buffer.data(), n);
    length = size;
    return result;
}

std::string ErrorText(const std::string& tableText, int64_t code)
{
    return tableText.empty() ? "Unknown error code " + std::to_string(code) : tableText;
}

} // namespace I1Library
