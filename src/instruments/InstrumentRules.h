#pragma once
// Rules of the instrument connection window that need no window: option
// lists, instrument names, the instrument list and calibration expiry.
#include "common/TextCompare.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace InstrumentRules {

// Instruments always offered after the enumerated devices.
inline constexpr std::string_view kFixedInstrumentNames =
    "MYIRO-1,eXact,FD-7,Spectrolino,ColorEye XTH,Photo Research";

// Each device family has nine table positions.
inline constexpr int kMaxDevicesPerFamily = 9;

// Entries of a comma-separated option list: only the comma separates, empty
// pieces are entries, nothing is trimmed; an empty text has no entries.
std::vector<std::string> SplitOptionList(std::string_view list);

// The instrument name of a row of the instrument list: its first blank-separated
// word, with "ColorEye" and "Photo" widened to the full names.
std::string InstrumentNameFromRow(std::string_view row);

// Model names reported by a Photo Research instrument start with "PR".
bool IsPhotoResearchFamily(std::string_view instrumentName);

// "i1Pro3(LA)" or "i1Pro3(SA)", the two i1Pro3 apertures.
bool IsI1Pro3(std::string_view instrumentName);

// Spectrum type code stored for a specimen type name, if it is one.
std::optional<std::int64_t> SpectrumTypeCode(std::string_view typeName);

// Specimen types of an i1Pro from its "AvailableMeasurementModes" answer.
std::string I1ProSpecimenTypes(std::string_view modes);

// Whole minutes (truncated toward zero) from an answer in seconds; an empty or
// unreadable answer reads as 0.
std::int64_t ExpireMinutes(std::string_view secondsText);

// A usable device found by enumeration. It keeps its family and its position in
// that family's device table, so a skipped device never shifts a later row.
struct DeviceRow {
    enum class Family { I1Pro, I1Pro3 };
    Family family = Family::I1Pro;
    int tablePosition = 0;  // position in the family's device table, 0..8
    std::string typeText;   // "i1Pro", "i1Pro3(LA)" or "i1Pro3(SA)"
    std::string serialNumber;
    std::string Text() const { return typeText + ' ' + serialNumber; }
};

// Whether a device type text is accepted for its family.
bool AcceptedDeviceType(DeviceRow::Family family, std::string_view typeText);

// The instrument list: one entry per device row, then the fixed names.
std::string InstrumentList(const std::vector<DeviceRow>& rows);

// Lists a specimen-type choice hands to the filter, geometry, aperture and
// illuminant controls, in that order; an absent list leaves its control alone.
struct OptionLists {
    std::optional<std::string> filter, geometry, aperture, illuminant;
    bool operator==(const OptionLists&) const = default;
};

// Emissive types by instrument name; nullopt when no list is installed.
std::optional<OptionLists> EmissiveOptionLists(std::string_view typeName, std::string_view instrumentName,
    std::string_view prApertures);

// Controls a reflective choice enables afterwards.
struct EnabledControls {
    bool illuminant = false, geometry = false, aperture = false;
    bool operator==(const EnabledControls&) const = default;
};

// The option key whose answer gives a reflective filter list, empty when the
// filter does not come from the device.
std::string_view ReflectiveFilterOptionKey(std::string_view instrumentName);

// The reflective filter list from that answer; nullopt leaves the filter alone.
std::optional<std::string> ReflectiveFilterFromAnswer(std::string_view instrumentName, std::string_view answer);

OptionLists ReflectiveOptionLists(std::string_view instrumentName, std::string_view i1Revision,
    std::string_view prApertures, std::optional<std::string> deviceFilter, EnabledControls* enabled = nullptr);

// Transmissive types by instrument name; nullopt when no list is installed.
std::optional<OptionLists> TransmissiveOptionLists(std::string_view instrumentName, std::string_view prApertures);

// The calibration prompt of instruments with a fixed one (not the i1Pro3 or
// the Photo Research family, whose prompts depend on state); empty for none.
std::string_view CalibrationPrompt(std::string_view instrumentName);

inline constexpr std::string_view kI1Pro3Prompt = "Place the i1Pro3 on the white calibration tile, then click Calibrate.";
inline constexpr std::string_view kPRReflectivePrompt =
    "Aim the PR instrument at the white calibration tile, then click Calibrate.";
inline constexpr std::string_view kPRTransmissivePrompt =
    "Aim the PR instrument at the light box measurement spot, then click Calibrate.";
inline constexpr std::string_view kXTHPrompt =
    "Place the XTH on the white calibration tile, then click White Calibrate.";
inline constexpr std::string_view kPRNoReferenceMessage =
    "The reference file for the white tile has not been opened. If you calibrate without the reference file all "
    "calculations will be relative, not absolute.";

// Below this many minutes left an i1Pro3 is calibrated again.
inline constexpr std::int64_t kMinExpireMinutes = 5;

// What choosing a measurement condition does for an instrument name
// (compared as is: a Photo Research model name is not widened here).
struct ConditionEffect {
    bool matched = false;               // false: nothing changes
    std::string illuminantText;
    std::optional<std::string> filterText;
    std::optional<std::string> storedIlluminant;  // App.InstrumentIlluminant
    std::optional<std::int64_t> fdMeasMode;
    std::string message;                // shown before the labels, when set
};
ConditionEffect IlluminantChoice(std::string_view instrumentName, std::string_view entry);

// The illuminant label after a filter change; nullopt leaves it unchanged.
std::optional<std::string> IlluminantForFilter(std::string_view instrumentName, std::string_view typeName,
    std::string_view filter);

// The key that picks a connect or disconnect case: the chosen row, with every
// i1Pro and i1Pro3 row counting as "i1Pro".
std::string InstrumentKey(std::string_view row);

}  // namespace InstrumentRules
