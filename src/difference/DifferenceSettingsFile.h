#pragma once
// The difference-settings file: one set of colour-difference weights, the
// pass/fail metric and the 47 thresholds as text. Line 1 is the signature;
// every further line is a key, a TAB and the text of its field (the metric
// between double quotes), in one fixed order.
//
// Reading gives the texts of the weight and threshold fields as the file holds
// them, unchecked: a value becomes a working weight or threshold only when its
// field commits it, as a typed one does.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kDiffSettingsSignature = "Vantorel Difference Settings";
inline constexpr const char* kPassFailKey = "PASS_FAIL";

// The keys in file order, after the signature: the eight weights, PASS_FAIL
// and the 47 thresholds.
const std::vector<std::string>& DiffSettingsKeys();

// The whole file, each line ended by a line feed; `textOf` gives the text of
// a key's field (for PASS_FAIL the metric's name, written between quotes).
// A TAB, CR or LF inside a text is written as a blank.
std::string WriteDiffSettings(const std::function<std::string(const std::string& key)>& textOf);

// The weight and threshold texts of a file by their keys as DiffSettingsKeys
// spells them: the text between the first and second TAB, or to the line's
// end, empty without a TAB; nothing trimmed. Keys are matched without regard
// to case; PASS_FAIL, other keys and blank lines are passed over; a key given
// twice keeps its later value. False, with `message` set and `values`
// unchanged, when the first line is not the signature.
bool ReadDiffSettings(std::string_view text, std::map<std::string, std::string>& values, std::string& message);

// The name a settings file is shown under: without a final ".txt" in any case.
std::string DiffSettingsDisplayName(std::string_view fileName);

// The five metric names, in the order of the metric popup.
const std::vector<std::string>& PassFailMetrics();
