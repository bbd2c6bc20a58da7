#pragma once
// The instrument session: what is connected, how it measures, the vendor
// library handles, and the references the drivers measure against. None of it
// is saved except LightThreshold, which the preferences file keeps.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Instrument;
class Specimen;

// The conditions a reading is filed under.
struct MeasuringConditions {
    std::string InstrumentFilter;
    std::string InstrumentGeometry;
    std::string InstrumentAperture;
    std::string InstrumentIlluminant;
};

struct InstrumentSession {
    // --- Instrument connection and the current measuring set-up ---
    bool InstrumentConnected = false;
    bool MeasSpecSelected = false;  // a specimen measurement waits for calibration
    bool MeasChartSelected = false; // a chart measurement waits for calibration
    int64_t SpectrumType = 0;
    std::string InstrumentName;
    std::string InstrumentSerialNumber;
    std::string InstrumentAperture;
    std::string InstrumentFilter; // measurement condition
    std::string InstrumentGeometry;
    std::string InstrumentIlluminant;
    std::shared_ptr<Instrument> currentInstrument; // the driver used through the common interface
    void* i1Device = nullptr;                      // handles of the i1Pro library
    std::string i1Revision;
    std::array<void*, 9> i1DeviceList{};
    std::array<std::string, 9> i1DeviceRev{};
    int64_t ni1Devices = 0;
    // The i1Pro's measurement modes as set since it was connected, an empty
    // text where none is known: the mode its library holds now, and per
    // spectrum type (0 light, 1 monitor, 3 reflective, 4 transmissive) the mode
    // the last successful calibration for that type left.
    std::string i1Mode;
    std::array<std::string, 5> i1CalibratedModes{};
    void* i1Pro3Device = nullptr;
    std::string i1Pro3Revision;
    std::array<void*, 9> i1Pro3DeviceList{};
    std::array<std::string, 9> i1Pro3DeviceRev{};
    int64_t ni1Pro3Devices = 0;
    // Per spectrum type (0 light, 1 monitor, 3 reflective, 4 transmissive),
    // the conditions the last calibration for that type left since
    // connecting: a window of one type keeps them when another type is
    // calibrated afterwards.
    std::array<std::optional<MeasuringConditions>, 5> CalibratedConditions{};
    int64_t InstrumentIndex = 0;
    std::string SpecimenType;
    int64_t InstrumentNModes = 0;
    int64_t eXact_filter_position = 0;

    // --- Photo Research white reference ---
    std::shared_ptr<Specimen> PR_RefSpecimen;
    bool PR_RefSpecDefined = false;

    // --- Reference of relative measurements ---
    double LightThreshold = 0.08; // fraction of the reference reading's mean
    std::shared_ptr<Specimen> RelSpecimen;
    bool RelSpecDefined = false;
    double RelSpecimenAverage = 0.0;
    double RelSpecimenThreshold = 0.0; // LightThreshold * RelSpecimenAverage
};

// The conditions in force now, kept as `spectrumType`'s calibration.
void RecordCalibratedConditions(InstrumentSession& session, int64_t spectrumType);
// What connecting and disconnecting leave: no type calibrated.
void ForgetCalibratedConditions(InstrumentSession& session);
// The conditions a reading of `spectrumType` is filed under: those its own
// calibration left when another type was calibrated since, otherwise those
// in force (as the connection window shows and edits them).
MeasuringConditions ConditionsFor(const InstrumentSession& session, int64_t spectrumType);
