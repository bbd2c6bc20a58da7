#pragma once
// How the specimen windows take a reading from the serial instruments: the
// Photo Research accessory each window needs and its reading relative to the
// calibration reference, and the Spectrolino's values as they enter the
// statistics.
#include "specimen/SpectrumType.h"

#include <cstdint>
#include <string>
#include <vector>

struct InstrumentSession;
class MeasureWindow;
namespace PRxxx {
struct Reading;
}

// True when the accessory suits the window's type: "MS-75" exactly for
// reflective and transmissive readings, a name beginning "CR" for light and
// one beginning "MS" for the monitor (letter case ignored); with `anyMsLens`
// any name beginning "MS" also serves reflective and transmissive readings
// (the chart windows). Otherwise false with the window's text in `message`.
bool PRxxxAccessoryFits(int64_t type, const std::string& name, std::string& message, bool anyMsLens = false);

// Relative readings (reflective and transmissive types) need the calibration
// reference: without it false, with the message asking for the calibration.
bool PRxxxReferenceReady(int64_t type, const InstrumentSession& session, std::string& message);

// A reading on another grid than the calibration's or the specimen's first.
inline constexpr const char* kPRxxxOtherGrid =
    "** Error ** The instrument's wavelengths differ from those of its calibration or of the first reading of this "
    "specimen; the reading was not taken. Calibrate the instrument again.";

// One Photo Research reading for a window of `type`: "M5" sent, its reply
// gathered within the reading time limit (a reply that never ends throws
// SerialReplyError) and checked: the instrument's status (its error text),
// the accessory (see PRxxxAccessoryFits), the grid (up to 780 nm for
// relative readings), and that it is the grid of the calibration reference
// for relative readings and, where `continuing` (not the first reading of a
// specimen), of the readings before it. False with the message to say; true
// leaves the grid in PRxxx::prnminc and PRxxx::prnpts.
bool TakePRxxxReading(int64_t type, bool anyMsLens, bool continuing, const InstrumentSession& session, PRxxx::Reading& r,
                      std::string& message);

// A reflective or transmissive Photo Research reading (values from 380 nm at
// `increment` nm, up to 780 nm) relative to session.RelSpecimen: value over the
// reference's 1 nm value, 0 where the reference is unusable (see
// ReferenceUsable), at most 1 for transmissive readings.
std::vector<double> PRxxxRelativeReading(const std::vector<double>& values, int64_t increment, int64_t type,
                                         const InstrumentSession& session);

// A Spectrolino reading of 36 values as it enters the statistics: 380 and
// 390 nm set to 0 under the filter "UV-Cut" in the reflective and light
// windows; divided by 1000 in the monitor window; as read otherwise.
std::vector<double> ConditionSpectrolinoReading(const std::vector<double>& raw, int64_t type,
                                                const std::string& filter);

// One reading of a measuring window of spectrum type `type` into its series;
// the reading that completes the series files the specimen. Photo Research:
// "M5" with its reply checked; Spectrolino: the reading the instrument holds.
void PRxxxReading(MeasureWindow& w, int64_t type);
void SpectrolinoReading(MeasureWindow& w, int64_t type);
