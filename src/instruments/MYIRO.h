#pragma once
// The MYIRO-1 driver over libFDXSDK. It offers Reflective, Emissive-Light and
// Emissive-Monitor; Transmissive exists (calibration with a light-box
// reference, a transmissive reading) but is not offered.
#include "instruments/Instrument.h"
#include "instruments/MYIROModule.h"

struct InstrumentSession;

class MYIRO : public Instrument {
public:
    // Results of the driver's own, beside the library's codes.
    static constexpr int64_t kNoReading = -1001;        // the library holds no measurement
    static constexpr int64_t kTooManyValues = -1002;    // more values than the reading has room for
    static constexpr int64_t kWrongMode = -1003;        // a read of another mode than the one set
    static constexpr int64_t kMeasureTimeout = -1004;   // no event ended the measurement in time
    static constexpr int64_t kMeasureFailed = -1005;    // the instrument reported a failed measurement
    static constexpr int64_t kDisconnected = -1006;     // the instrument was unplugged
    static constexpr int64_t kPortListTooLong = -1007;  // more ports than anyone attaches
    // How long a started measurement may take, in ticks of 1/60 s.
    static constexpr int64_t kMeasureTimeLimit = 600;
    static constexpr uint32_t kMaxPorts = 64;

    explicit MYIRO(InstrumentSession& session);

    std::string AvailableAperturesString() override { return "3.5 mm"; }
    std::string AvailableReflectiveFiltersString() override { return "None"; }
    std::string AvailableGeometriesString() override;
    std::string AvailableIlluminantsString() override { return "M0 (Illum. A),M1 (D50),M2 (UV Cut),M0+M1+M2"; }
    bool ButtonPressed() override { return false; }
    int64_t Calibrate(int64_t mode) override;
    int64_t Connect() override;
    int64_t Disconnect() override;
    void GetMeasurementData() override {}
    int64_t GetSpecimenEmissive(std::vector<double>& data) override;
    int64_t GetSpecimenEmissiveMonitor(std::vector<double>& data) override;
    int64_t GetSpecimenReflective(int64_t condition, std::vector<double>& data) override;
    bool IsMeasureModeAvailable(int64_t mode) override { return mode >= 0 && mode <= 2; }
    void Measure() override;
    void PrepareToMeasure() override;
    void SetMeasureMode(int64_t mode) override;

    virtual void ConfigureMeasurementType();
    virtual int64_t GetSpecimenTransmissive(std::vector<double>& data);
    // Four readings of the bare light box become the relative reference.
    virtual int64_t CalibrateTransmissive();

    // The text of one of the driver's own results; "" for a library code.
    static std::string ResultText(int64_t code);

    // Waits, at most kMeasureTimeLimit, for the event that ends a started
    // measurement: 0 completed, kMeasureFailed, kDisconnected or kMeasureTimeout.
    static int64_t WaitForMeasurement();
    // The result an event that ended a measurement stands for (None: its time ran out).
    static int64_t EventResult(MYIROModule::MeasureEvent event);

private:
    int64_t ReadOnce(int32_t calcType, std::vector<double>& data);
    int64_t CopyReading(uint32_t count, const std::vector<float>& buffer, std::vector<double>& data);

    InstrumentSession& session_;
};

// A measurement a window starts and its timer collects. Poll says kPending
// while it runs, 0 once it completed; a failed, lost or overdue measurement
// is returned once as its result code and ends the wait.
class MYIROWatch {
public:
    static constexpr int64_t kPending = 1;
    void Started();
    void Clear() { started_ = -1; }
    int64_t Poll();

private:
    int64_t started_ = -1; // tick the measurement began, -1 for none
};

