#pragma once
// What every specimen acquisition shares, whatever the instrument:
//  - Series: the per-wavelength statistics of the N readings that make one
//    specimen (running sum, sum of squares, minimum and maximum);
//  - the transmittance of a transmissive specimen relative to the light-box
//    reference held by the application state;
//  - MeasureFields and FillSpecimen: completing the record of a measured
//    specimen from what the measuring window's fields held;
//  - NextIdNum: the advance of the automatic identifier after a specimen.
#include <cstdint>
#include <string>
#include <vector>

class Specimen;
struct InstrumentSession;

// The readings of one specimen under one condition. A window that measures
// several conditions in one pass keeps one Series per condition.
class Series {
public:
    static constexpr int64_t kMaxPoints = 3001;

    // `points` values per reading, 1 to kMaxPoints; std::out_of_range otherwise.
    explicit Series(int64_t points = 36);

    int64_t Points() const { return points_; }
    // Readings folded in since the last Clear.
    int64_t Count() const { return count_; }

    // Forgets every reading: the next one starts a new specimen.
    void Clear();
    // Clears and takes a new number of values per reading (as the constructor).
    void Reset(int64_t points);

    // Folds in values[0 .. Points()-1]. A reading with fewer values throws
    // std::out_of_range and changes nothing.
    void Add(const std::vector<double>& values);

    // Per wavelength j (0 .. Points()-1; std::out_of_range beyond); all 0 before
    // the first reading.
    double Sum(int64_t j) const { return sum_.at(Index(j)); }
    double SumSquares(int64_t j) const { return sumSq_.at(Index(j)); }
    double Min(int64_t j) const { return min_.at(Index(j)); }
    double Max(int64_t j) const { return max_.at(Index(j)); }
    double Mean(int64_t j) const;
    // Sample standard deviation (divisor N - 1); 0 for one reading and where
    // rounding makes the variance slightly negative, never NaN.
    double StdDev(int64_t j) const;

    // Writes elements 0 .. Points()-1 of DataOriginal (mean), DataMin, DataMax
    // and DataStdDev; the other elements are left as they are.
    void Store(Specimen& s) const;

private:
    std::size_t Index(int64_t j) const;

    int64_t points_ = 0;
    int64_t count_ = 0;
    std::vector<double> sum_, sumSq_, min_, max_;
};

// --- Relative transmittance ---

// Shown when a transmissive reading is asked for before the light box has been measured.
inline constexpr const char* kNoLightBoxReference =
    "The light-box reference has not been measured. Calibrate on the light box before measuring "
    "transmissive specimens.";

// True when the session holds a measured light-box reference; otherwise false with
// kNoLightBoxReference in message, and the reading must not be taken.
bool RelativeReferenceReady(const InstrumentSession& session, std::string& message);

// Whether a reference wavelength can divide: its mean above 0, at least five
// times its standard deviation (a deviation of 0 passes) and not below the
// darkness threshold.
bool ReferenceUsable(double refMean, double refStdDev, double threshold);

// The transmittance factor of one wavelength from the sum of n readings,
// the reference mean refMean with its standard deviation refStdDev, and the
// darkness threshold: 0 when the reference is at or below 0, when
// refMean / refStdDev is below 5 or when the threshold lies above refMean;
// otherwise sum / (refMean * n), at most 1.
double RelativeTransmittance(double sum, int64_t n, double refMean, double refStdDev, double threshold);

// Stores the series as Series::Store does, with DataOriginal replaced by the
// transmittance against session.RelSpecimen and session.RelSpecimenThreshold
// (DataMin, DataMax and DataStdDev stay raw). False with kNoLightBoxReference,
// and nothing written, without a measured reference.
bool StoreRelative(const Series& series, const InstrumentSession& session, Specimen& s, std::string& message);

// --- The completed record ---

// What a measuring window's entry fields hold at the moment a specimen completes.
struct MeasureFields {
    std::string Identifier1, Identifier2, Identifier3;
    std::string Material, Manufacturer, Model;
    std::string SerialNum;   // the specimen's own serial number
    std::string ProdDate;    // the placeholder "YYYY-MM-DD" means none
    std::string Originator;
    std::string InfoNotes;
    std::string AcquireNotes;
    std::string NMeasure;    // text of the repeat-count field
    // The spectrum type of the window that measures: its readings are filed
    // as that, whatever type the connection window shows since.
    int64_t Type = 0;
    // The reflective window's combo boxes; the others store "N/A".
    std::string Surface = "N/A";
    std::string Backing = "N/A";
};

// The spectral layout of an instrument's readings.
struct SpectralGrid {
    int64_t Start = 380, End = 730, Inc = 10, NumData = 36;
};
inline constexpr SpectralGrid kI1ProGrid{};

// Fills the metadata of a measured specimen, in the order the record takes
// them: the fields, the instrument settings of the session (InstrSerNum only when
// withSerialNumber; the conditions ConditionsFor gives fields.Type), Type fields.Type, Reference "Absolute", the count,
// the grid and acquireDate. The statistics arrays are not touched.
void FillSpecimen(Specimen& s, const MeasureFields& fields, const InstrumentSession& session, bool withSerialNumber,
                  const SpectralGrid& grid, const std::string& acquireDate);

// The identifier number after a completed specimen: idNum plus the number in
// incrementText, summed as reals and truncated toward zero (10 and "2.5" give
// 12; an empty increment leaves it unchanged).
int64_t NextIdNum(int64_t idNum, const std::string& incrementText);
