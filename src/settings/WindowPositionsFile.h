#pragma once
// The window-positions file "Vantorel 6 Windows": one line per window, the
// window's name, a TAB, its left and a TAB, its top.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace WindowPositionsFile {

inline constexpr const char* FileName = "Vantorel 6 Windows";

struct WindowPos {
    int64_t Left = 151;
    int64_t Top = 40;
    bool operator==(const WindowPos&) const = default;
};

// The connection window and the seven measuring windows, in file order.
inline constexpr std::array<std::string_view, 8> WindowNames = {
    "WinInstrument",     "WinMeasChartEmisMon", "WinMeasChartRefl",   "WinMeasChartTrans",
    "WinMeasSpecEmis",   "WinMeasSpecEmisMon",  "WinMeasSpecRefl",    "WinMeasSpecTrans",
};
// The palette's line is written but never applied.
inline constexpr std::string_view ToolsName = "WinTools";

using Positions = std::array<WindowPos, 8>;

// The file's whole text: the eight pairs, then the palette's position.
std::string Format(const Positions& positions, WindowPos tools);

// Applies every recognised line of the text to the pairs, and the palette's
// to `tools` where given. Names are compared without regard to case, a later
// line wins, and a line without two numbers (or with an absurd one) is
// skipped so the pair keeps its value.
void Apply(std::string_view text, Positions& positions, std::optional<WindowPos>* tools = nullptr);

// Reads the file into the pairs (and `tools`); returns false when there is
// no such file. A file that exists but cannot be read throws
// std::runtime_error.
bool Read(const std::filesystem::path& file, Positions& positions, std::optional<WindowPos>* tools = nullptr);

// Replaces the file through a temporary file; throws std::runtime_error.
void Write(const std::filesystem::path& file, const Positions& positions, WindowPos tools);

} // namespace WindowPositionsFile
