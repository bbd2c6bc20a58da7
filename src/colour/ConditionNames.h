#pragma once
// The names of the standard observers and illuminants by their codes in a
// collection's conditions: observer 0 CIE 1931 2°, 1 CIE 1964 10°; illuminant
// 0 to 29 the standard illuminants, 30 the custom illuminant.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct ConditionName {
    std::string_view word; // files, captions and labels: "LEDB1", "Cust.", "2°"
    std::string_view menu; // popup rows: "LED-B1", "Custom", "1931 2°"
};

inline constexpr std::size_t kStandardIlluminantCount = 30;

inline constexpr std::array<ConditionName, kStandardIlluminantCount + 1> kIlluminantNames = {{
    {"A", "A"},
    {"C", "C"},
    {"D50", "D50"},
    {"D55", "D55"},
    {"D65", "D65"},
    {"D75", "D75"},
    {"E", "E"},
    {"F1", "F1"},
    {"F2", "F2"},
    {"F3", "F3"},
    {"F4", "F4"},
    {"F5", "F5"},
    {"F6", "F6"},
    {"F7", "F7"},
    {"F8", "F8"},
    {"F9", "F9"},
    {"F10", "F10"},
    {"F11", "F11"},
    {"F12", "F12"},
    {"LEDB1", "LED-B1"},
    {"LEDB2", "LED-B2"},
    {"LEDB3", "LED-B3"},
    {"LEDB4", "LED-B4"},
    {"LEDB5", "LED-B5"},
    {"LEDBH1", "LED-BH1"},
    {"LEDRGB1", "LED-RGB1"},
    {"LEDV1", "LED-V1"},
    {"LEDV2", "LED-V2"},
    {"ID50", "ID50"},
    {"ID65", "ID65"},
    {"Cust.", "Custom"},
}};

inline constexpr std::array<ConditionName, 2> kObserverNames = {{
    {"2\u00B0", "1931 2\u00B0"},
    {"10\u00B0", "1964 10\u00B0"},
}};

// The illuminant popup of the image-from-specimens dialog shows these rows
// without the hyphen.
inline constexpr std::array<std::pair<std::size_t, std::string_view>, 2> kImageDialogIlluminantRows = {{
    {19, "LEDB1"},
    {26, "LEDV1"},
}};

// The word of an illuminant code, 0 to 30; empty for any other code.
inline std::string_view IlluminantWord(int64_t illuminant)
{
    if (illuminant >= 0 && illuminant < static_cast<int64_t>(kIlluminantNames.size()))
        return kIlluminantNames[static_cast<std::size_t>(illuminant)].word;
    return {};
}

// The word of a standard illuminant code, 0 to 29; empty for any other code.
inline std::string IlluminantShortName(int64_t illuminant)
{
    if (illuminant >= 0 && illuminant < static_cast<int64_t>(kStandardIlluminantCount))
        return std::string(IlluminantWord(illuminant));
    return {};
}

// The word of an observer code, 0 or 1; empty for any other code.
inline std::string_view ObserverWord(int64_t observer)
{
    if (observer >= 0 && observer < static_cast<int64_t>(kObserverNames.size()))
        return kObserverNames[static_cast<std::size_t>(observer)].word;
    return {};
}
