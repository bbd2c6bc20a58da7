#pragma once
// What the connection window does once an instrument is calibrated, without
// the window: which calibration a click runs, the i1Pro3 measurement mode,
// the illuminant and filter in force, the ambient-filter prompt and the
// measuring window to open.
#include <optional>
#include <string>
#include <string_view>

namespace CalibrationRules {

// The calibration a click of the Calibrate button runs.
enum class Flow { None, InstrumentObject, ColorEyeXTH, eXact, FD7, I1Pro, I1Pro3, PhotoResearch, Spectrolino };

// A driver object takes precedence over the name; a "PR" model name is a
// Photo Research; the SpectroScan and unknown names have no calibration.
Flow FlowFor(bool hasInstrumentObject, std::string_view instrumentName);

// The i1Pro3 "MeasurementMode" of a specimen type; nullopt: the mode is not set.
std::optional<std::string> I1Pro3MeasurementMode(std::string_view instrumentName, std::string_view specimenType,
                                                 std::string_view condition);

// The illuminant and filter a condition puts in force; an absent one is left as it is.
struct Condition {
    std::optional<std::string> illuminant, filter;
    bool operator==(const Condition&) const = default;
};

// `shownIlluminant` is what the window shows as the illuminant (the combo box
// while visible, else the label): the serial instruments take it as it is.
Condition ConditionAfterCalibration(bool hasInstrumentObject, std::string_view instrumentName,
                                    std::string_view i1Revision, std::string_view condition,
                                    std::string_view shownIlluminant);

// The message asking for the ambient filter, empty when none is asked for.
std::string_view AmbientFilterPrompt(std::string_view specimenType, std::string_view instrumentName);

enum class MeasuringWindow { None, SpecRefl, SpecTrans, SpecEmis, SpecEmisMon, ChartRefl, ChartTrans, ChartEmisMon };

// Specimens win over a chart when both were asked for.
MeasuringWindow WindowAfterCalibration(std::string_view specimenType, bool specimensSelected, bool chartSelected);

} // namespace CalibrationRules
