#pragma once
// The common interface of an instrument driven through an object: connect,
// offer the options of each measure mode, calibrate, measure and read. Every
// operation has a default body, so a driver overrides only what it supports.
// Result codes: 0 for success, otherwise the failing call's code.
#include <cstdint>
#include <string>
#include <vector>

class Instrument {
public:
    enum MeasureMode : int64_t { Reflective = 0, EmissiveLight = 1, EmissiveMonitor = 2, Transmissive = 3 };

    // The display name of a mode ("" for a value outside the four), and back (-1 when unknown).
    static std::string MeasureModeName(int64_t mode);
    static int64_t MeasureModeFromName(const std::string& name);

    Instrument() { Constructor(); }
    virtual ~Instrument() = default;

    virtual std::string AvailableAperturesString() { return ""; }
    virtual std::string AvailableReflectiveFiltersString() { return ""; }
    virtual std::string AvailableGeometriesString() { return ""; }
    virtual std::string AvailableIlluminantsString() { return ""; }
    // The offered modes' names in the order Emissive-Monitor, Emissive-Light,
    // Reflective, Transmissive, joined by ",".
    std::string AvailableMeasureModesString();
    virtual bool ButtonPressed() { return false; }
    virtual int64_t Calibrate(int64_t mode) { (void)mode; return 0; }
    virtual int64_t Connect() { return 0; }
    virtual int64_t Disconnect() { return 0; }
    virtual void GetMeasurementData() {}
    virtual int64_t GetSpecimenEmissive(std::vector<double>& data) { (void)data; return 0; }
    virtual int64_t GetSpecimenEmissiveMonitor(std::vector<double>& data) { (void)data; return 0; }
    virtual int64_t GetSpecimenReflective(int64_t condition, std::vector<double>& data)
    {
        (void)condition;
        (void)data;
        return 0;
    }
    virtual bool IsMeasureModeAvailable(int64_t mode) { (void)mode; return false; }
    virtual void Measure() {}
    virtual void PrepareToMeasure() {}
    virtual void SetMeasureMode(int64_t mode) { CurrentMeasureMode = mode; }

    int64_t CurrentMeasureMode = Reflective;
    bool isSerial = false;
    std::string Name = "Unknown";
    int64_t SamplesCount = 0;
    int64_t SamplesNmStart = 0;
    int64_t SamplesNmEnd = 0;
    int64_t SamplesNmIncrement = 0;
    std::string SerialNumber;

protected:
    // Sets isSerial; a driver sets its Name in its own constructor.
    void Constructor() { isSerial = false; }
};

// Said when an instrument is found in another mode than a reading needs.
std::string WrongModeText(const std::string& instrumentName);

// The three conditions M0, M1 and M2 of one reflective measurement. The
// reading counts only when all three reads succeeded: 0, else the first
// failing code (the arrays are then not to be used).
int64_t GetSpecimenReflectiveM0M1M2(Instrument& instrument, std::vector<double>& m0,
                                    std::vector<double>& m1, std::vector<double>& m2);
