#pragma once
// The preferences file "Vantorel 5 Preferences" in the user's preferences
// folder: one line per setting, the key, a TAB and the value. Read once at
// start-up, written whole when the Preferences window closes.
//
// Numbers are written with "." whatever the locale, so a file survives a
// change of locale; the reader takes "." or ",". A number the reader cannot
// take (missing, not a number, not finite) leaves its setting as it was.
#include "app/AppState.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Preferences {

inline constexpr const char* FileName = "Vantorel 5 Preferences";

// The labels of the Graph 2D axis quantities, positions 0 to 48 (position 23,
// u', is stored as "v'" and position 24, v', as the empty text).
extern const std::array<std::string_view, 49> GraphAxisLabels;

// Loads the report logo from a file; null when there is no readable picture.
using LogoLoader = std::function<std::shared_ptr<QImage>(const std::filesystem::path&)>;

// The whole file for the current settings.
std::string FileText(const AppState& state);

inline constexpr const char* kBadReferenceMessage =
    "** Error ** The Photo Research white reference in the preferences file is not a valid spectrum and was not "
    "loaded.";
inline constexpr const char* kSaveErrorMessage = "** Error ** Unable to save the preferences file.";

// Applies every line of a file's text to the settings, in order. The logo
// picture is loaded (through `loadLogo`) only when the logo is in use and a
// logo file is named. A Photo Research reference that cannot describe a
// spectrum is not taken. What the user is to be told: empty, or
// kBadReferenceMessage.
std::string Apply(std::string_view text, AppState& state, const LogoLoader& loadLogo = {});

// Reads a file into the settings; false, with nothing changed, when there is
// no such file, it cannot be read or it is not a preferences file. Of a file
// over 8 MB the lines within the first 8 MB are applied. `said` gets what
// Apply gives, after an "** Error **" line when the file was not read whole;
// such a file is then renamed aside, not replaced, by the next
// SavePreferences.
bool Read(const std::filesystem::path& file, AppState& state, const LogoLoader& loadLogo = {},
          std::string* said = nullptr);

// Replaces the file through a temporary file beside it; throws
// std::runtime_error, leaving the old file as it was.
void Write(const std::filesystem::path& file, const AppState& state);

// The file in the platform's preferences folder; empty when the platform has none.
std::filesystem::path Location();

// Start-up: reads the preferences file when there is one; what the user is
// to be told about it, empty for nothing.
std::string ReadPreferences(AppState& state, const LogoLoader& loadLogo = {});

// Writes the preferences file; false when it could not be written (the
// caller says kSaveErrorMessage).
bool SavePreferences(const AppState& state);

} // namespace Preferences
