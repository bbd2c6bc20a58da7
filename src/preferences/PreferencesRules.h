#pragma once
// The rules the Preferences window applies when it moves settings between
// its controls and the application state, kept apart from the widgets so
// they can be checked without a window.
#include "colour/MonitorProfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PreferencesRules {

// The surround row ("dark", "dim", "average") that shows a stored F.
int SurroundRowForF(double F);

// An adapting luminance typed into a La field: only above 0.
std::optional<double> PositiveLa(std::string_view text);

// A whole number typed into a width field, clamped to lo..hi (no number
// gives lo).
int64_t WholeClamped(std::string_view text, int64_t lo, int64_t hi);

// The difference-zone limits after limit k (0 to 3) was given the value v:
// the limits above it that v reaches move up by as much, keeping their
// gaps. Returns the message when v is not above the limit below (0 for the
// first), and leaves `limits` unchanged.
std::string PushZones(std::array<double, 4>& limits, int k, double v);

// Reads a text that is wholly a number (blanks around it allowed), with the
// start-up decimal separator; false for anything else.
bool ReadWholeNumber(std::string_view text, double& value);

// A monitor chromaticity or gamma as typed: a comma is a decimal comma
// whatever the locale. Every comma is passed over and the number read is
// divided by 10 to the count of characters after the first one, so "0,3127"
// is 0.3127 and "0,31,27" 0.03127. Without a comma, ReadWholeNumber.
bool ReadMonitorNumber(std::string_view text, double& value);

// The monitor fields by index: 0 to 7 the chromaticities in the order of
// MonPrimaries, then the gamma.
inline constexpr std::size_t MonitorGammaField = 8;

// Monitor field `index` read as typed, with ReadMonitorNumber: the handlers
// and the closing read the fields alike. Empty when it holds a number,
// otherwise the message that refuses it.
std::string ReadMonitorField(std::size_t index, std::string_view text, double& value);

// The check of a monitor chromaticity field: `channel` 0 white, 1 red,
// 2 green, 3 blue; `isY` for the y column; `other` the stored other
// coordinate of the same colour. Empty when the value is accepted.
std::string CheckChromaticity(int channel, bool isY, double value, double other);

// Builds the monitor space `name` from the fields' chromaticities (white x,
// y; red x, y; green x, y; blue x, y) and gamma and stores it, with its
// matrix, inverse gamma, companding kind and white. A white y of 0 or
// values that give no matrix change nothing: the message is returned.
std::string StoreMonitorSpace(MonitorProfile& s, const std::string& name, const std::array<double, 8>& primaries,
                              double gamma);

} // namespace PreferencesRules
