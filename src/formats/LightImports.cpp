// Reading files of one emissive-light spectrum as wavelength and value lines
// (StellarNet, SpectraStar SDH-I, radiometer text), and the line-per-value
// text file.
#include "formats/TextImports.h"

#include "colour/Resampling.h"
#include "common/NumberFormat.h"
#include "formats/LineTokenizer.h"
#include "formats/TextImportRun.h"

#include <array>
#include <cmath>
#include <sstream>

namespace {

constexpr int64_t kGridFirst = 380;
constexpr int64_t kGridLast = 780;
// Grid index k stands for the wavelength 380 + k nm, so both ends count: 780 - 380 + 1 = 401
// points, index 0 to 400.
constexpr std::size_t kGridSize = kGridLast - kGridFirst + 1;
// Wavelengths written with a few decimals are compared with this slack.
constexpr double kNmTolerance = 1e-6;

using Grid = std::array<double, kGridSize>;

// Nm[j] and Value[j] belong to one sample, so both vectors must grow together: LinearGrid takes
// its count from Nm alone.
struct LightSamples {
    std::vector<double> Nm, Value;
};

// The fields of an instrument's data line: trimmed, its first double blank
// and its first TAB made one blank, then split at every blank. Only the
// first `maxFields` are made, each a view of the line: nothing is copied.
std::vector<std::string_view> InstrumentFields(std::string_view line, std::size_t maxFields = std::string_view::npos)
{
    const std::string_view t = TrimBlanksAndTabs(line);
    // The dropped character is the first blank of a pair, so every field is
    // a stretch of the line between separators.
    const std::size_t dropped = t.find("  ");
    // Only this first TAB separates fields; a later TAB stays inside its field. A position of npos
    // never equals an index, so a line without a TAB or a double blank needs no extra test here.
    const std::size_t tab = t.find('\t');
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // "380.0  12.5" has its pair at 5 and 6. Index 5 is skipped, index 6 ends the first field
        // one character early, giving "380.0", and the next field starts at 7. Only the first pair
        // is treated so: "a  b  c" gives "a", "b", an empty field and "c".
        if (i == dropped)
            continue;
        if (i == tab || t[i] == ' ') {
            // The test for npos is needed because npos + 1 wraps to 0, which would match the first
            // index of a line without a double blank.
            const bool afterDropped = dropped != std::string_view::npos && i == dropped + 1;
            fields.push_back(t.substr(start, i - (afterDropped ? 1 : 0) - start));
            // The field that reaches the limit ends at its own separator, so the rest of the line
            // is left out and not joined to it.
            if (fields.size() == maxFields)
                return fields;
            start = i + 1;
        }
    }
    // The last field has no separator behind it. A blank line therefore gives one empty field, not
    // an empty list.
    fields.push_back(t.substr(start));
    return fields;
}

// Fields are numbered from 1. A number the line does not reach gives an empty view, so callers
// need not check the count first.
std::string_view FieldOf(const std::vector<std::string_view>& fields, std::size_t number)
{
    return number >= 1 && number <= fields.size() ? fields[number - 1] : std::string_view();
}

// The view points into the string held by `fields`, so the vector must outlive it and must not be
// reassigned while the view is in use.
std::string_view FieldOf(const std::vector<std::string>& fields, std::size_t number)
{
    return number >= 1 && number <= fields.size() ? std::string_view(fields[number - 1]) : std::string_view();
}

double Number(std::string_view field, const std::string& what) { return SpectralValue(field, what); }
double Wavelength(std::string_view field, const std::string& what) { return FiniteValue(field, what); }

// The spectrum on the 1 nm grid, each point on the straight line through the
// two samples around it; points outside the samples stay 0. The wavelengths
// must rise. LightSamples are taken one at a time, so a file of any length keeps
// only the grid.
class LinearGridBuilder {
public:
    explicit LinearGridBuilder(const std::string& what) : what_(what) {}

    // Takes the next sample and fills the grid points it has reached. With 10 at 379.5 nm and then
    // 20 at 380.5 nm, the first call stores nothing, as 380 is still ahead; the second sets 380 to
    // 10 + 0.5 * 10 / 1 = 15 and stops at 381.
    void Add(double nm, double value)
    {
        // An equal wavelength is refused as well: the line through two samples divides by their
        // distance. Written as a negated comparison, the test would also refuse a NaN that follows
        // a sample.
        if (started_ && !(nm > lastNm_))
            throw ImportStop{"** Error ** " + what_ + " has wavelengths that do not rise (" + std::to_string(nm)
                             + " nm after " + std::to_string(lastNm_) + " nm)."};
        // Every grid point up to this sample lies between it and the one before.
        for (; next_ < kGridSize; ++next_) {
            const double t = static_cast<double>(kGridFirst + static_cast<int64_t>(next_));
            if (nm < t - kNmTolerance)
                break;
            // A sample on the grid point gives its value directly, which also serves the first
            // sample, having none before it. Grid points below the first sample match neither
            // branch and are passed over with their 0.
            if (std::fabs(nm - t) <= kNmTolerance)
                grid_[next_] = value;
            else if (started_)
                grid_[next_] = lastValue_ + (t - lastNm_) * (value - lastValue_) / (nm - lastNm_);
        }
        // Set after the loop, because the loop still needs the previous sample as the left end of
        // the line.
        started_ = true;
        lastNm_ = nm;
        lastValue_ = value;
    }

    const Grid& Result() const { return grid_; }

private:
    // Held by reference: the string given to the constructor must outlive the builder.
    const std::string& what_;
    Grid grid_{};
    // The first grid point not yet settled. It only moves forward, so a point is written at most
    // once, and the loops of all calls together pass 401 points.
    std::size_t next_ = 0;
    bool started_ = false;
    double lastNm_ = 0, lastValue_ = 0;
};

Grid LinearGrid(const LightSamples& samples, const std::string& what)
{
    LinearGridBuilder builder(what);
    for (std::size_t j = 0; j < samples.Nm.size(); ++j)
        builder.Add(samples.Nm[j], samples.Value[j]);
    return builder.Result();
}

// One emissive-light specimen on the 1 nm grid from 380 to 780 nm.
std::shared_ptr<Specimen> LightOnGrid(const Grid& grid, double scale)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = "Untitled-0";
    s->Type = SpectrumType::Light;
    s->DataStart = kGridFirst;
    s->DataEnd = kGridLast;
    s->DataInc = 1;
    s->NumData = static_cast<int64_t>(kGridSize);
    for (std::size_t k = 0; k < kGridSize; ++k)
        s->DataOriginal[k] = grid[k] * scale;
    return s;
}

// Judges by the two ends alone, so it expects rising wavelengths. 200 to 370 nm lies outside; 300
// to 900 nm does not, nor does a file that starts at exactly 780.
bool OutsideGrid(double firstNm, double lastNm) { return firstNm > kGridLast || lastNm < kGridFirst; }

// Prints with the stream's default six significant digits, then swaps the point for the program's
// decimal separator: 1.5 may read "1,5".
std::string GeneralNumber(double value)
{
    std::ostringstream out;
    out << value;
    std::string text = out.str();
    for (char& c : text)
        if (c == '.')
            c = DecimalSeparator();
    return text;
}

} // namespace

// Reads the text several times instead of storing its lines: once for the line count and last
// line, once for the averages on the second line, then once for each pass over the samples. The
// spacing of the first two samples decides how the values reach the 1 nm grid.
void ImportStellarNetText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    RunFramedImport(result, [&] {
        const std::string what = "The StellarNet file";
        TextLineReader counter(text);
        std::string_view last;
        std::size_t lineCount = 0;
        // The body runs before the end is tested, so the count is at least 1 even for empty text;
        // such a short file is then refused for its lack of data lines.
        do {
            last = counter.ReadLine();
            ++lineCount;
        } while (!counter.AtEnd());
        last = TrimBlanksAndTabs(last);
        double scale = 1.0;
        // A last line starting with ':' can carry a scale: when its second field is "9", values
        // are multiplied by 0.01, so 25 is stored as 0.25. Any other second field leaves them as
        // read.
        if (!last.empty() && last.front() == ':') {
            const auto fields = InstrumentFields(last, 2);
            if (FieldOf(fields, 2) == "9")
                scale = 0.01;
        }
        // A last line that does not begin with a digit is no sample. With two header lines, 401
        // samples and such a trailer, 404 lines give 401 data lines. The cast to unsigned char is
        // needed because isdigit is undefined for negative characters.
        const bool trailer = last.empty() || !std::isdigit(static_cast<unsigned char>(last.front()));
        const int64_t dataLines = static_cast<int64_t>(lineCount) - 2 - (trailer ? 1 : 0);
        // Two samples are the least from which a spacing can be taken. The count is signed so that
        // a file shorter than its header gives a negative number here and not a huge one.
        if (dataLines < 2)
            throw ImportStop{kStellarNetNoData};

        TextLineReader lines(text);
        lines.ReadLine();
        const std::string_view second = lines.ReadLine();
        int64_t averages = 0;
        std::size_t avg = std::string_view::npos;
        // Written as i + 4 <= size because size - 4 would wrap around on a line shorter than four
        // characters.
        for (std::size_t i = 0; i + 4 <= second.size(); ++i)
            if (SameKeyword(second.substr(i, 4), "Avg:")) {
                avg = i;
                break;
            }
        // The count is what follows "Avg:"; without that word it is taken from the fourth and
        // fifth characters of the line.
        if (avg != std::string_view::npos)
            averages = TruncateToInt64(ValAnySeparator(TrimBlanksAndTabs(second.substr(avg + 4))));
        else if (second.size() > 3)
            averages = TruncateToInt64(ValAnySeparator(second.substr(3, 2)));

        // The data lines are read again for each step that needs them: a file
        // of millions of lines keeps nothing per line.
        auto forEachSample = [&](auto&& take) {
            TextLineReader data(text);
            data.ReadLine();
            data.ReadLine();
            // Bounded by the count and not by the end of the text, so the trailer is never parsed
            // as a sample.
            for (int64_t d = 0; d < dataLines; ++d) {
                const auto fields = InstrumentFields(data.ReadLine(), 2);
                take(Wavelength(FieldOf(fields, 1), what), Number(FieldOf(fields, 2), what));
            }
        };
        double firstNm = 0, secondNm = 0, lastNm = 0;
        int64_t index = 0;
        forEachSample([&](double nm, double) {
            if (index == 0)
                firstNm = nm;
            else if (index == 1)
                secondNm = nm;
            lastNm = nm;
            ++index;
        });
        if (OutsideGrid(firstNm, lastNm))
            throw ImportStop{"** Error ** The StellarNet file holds no wavelength from 380 to 780 nm."};

        // Rounded down to tenths: samples at 380.0 and 381.37 give 1.3. The slack keeps a product
        // such as 12.9999999999 from falling to 12 and so to 1.2.
        const double spacing = std::floor(10.0 * (secondNm - firstNm) + kNmTolerance) / 10.0;
        auto near = [](double a, double b) { return std::fabs(a - b) <= kNmTolerance; };
        Grid grid{};
        // Falling or equal first wavelengths also come here, since their spacing is below 1; the
        // builder then stops the import with its message.
        if (spacing < 1.0 - kNmTolerance) {
            LinearGridBuilder builder(what);
            forEachSample([&](double nm, double value) { builder.Add(nm, value); });
            grid = builder.Result();
        } else if (near(spacing, 1.0)) {
            forEachSample([&](double wavelength, double value) {
                const double nm = std::round(wavelength);
                // The range is tested on the double first, as converting a negative one to an
                // unsigned type is undefined. 380.4 rounds to 380 and goes to index 0.
                if (nm >= kGridFirst && nm <= kGridLast)
                    grid[static_cast<std::size_t>(nm) - kGridFirst] = value;
            });
        } else if (near(spacing, 1.3) || near(spacing, 2.0)) {
            const bool fine = near(spacing, 1.3);
            // The 1.3 nm resampling below is given 781 as its end, so samples up to there are
            // kept; the 2 nm one keeps them up to 780.
            const double top = fine ? kGridLast + 1 : kGridLast;
            // More values than a spectrum holds cannot be resampled: they are
            // counted for the message but not kept.
            std::vector<double> kept;
            int64_t n = 0;
            double firstKept = 0;
            forEachSample([&](double nm, double value) {
                if (nm >= kGridFirst - kNmTolerance && nm <= top + kNmTolerance) {
                    if (n++ == 0)
                        firstKept = nm;
                    if (kept.size() < Specimen::kRawSize)
                        kept.push_back(value);
                }
            });
            bool done = false;
            if (n == static_cast<int64_t>(kept.size())) {
                if (fine) {
                    done = ColorModule::Interpolate1_3To1nm(kept, kGridFirst, kGridLast + 1, 1.3, n, grid);
                } else {
                    // Rounded because the slack lets in a first sample just under a whole number.
                    // A start of 380 with 201 samples gives the end 380 + 2 * 200 = 780.
                    const auto start = static_cast<int64_t>(std::llround(firstKept));
                    done = n > 0 && ColorModule::Interpolate2To1nm(kept, start, start + 2 * (n - 1), 2, n, grid);
                }
            }
            // Reached when there were more samples than a spectrum holds, when the 2 nm case kept
            // none, or when the resampling itself reported failure.
            if (!done)
                throw ImportStop{"** Error ** The StellarNet file's " + std::to_string(n)
                                 + " samples from 380 to 780 nm cannot be resampled to 1 nm."};
        } else {
            throw ImportStop{"Unable to import data, bandwidth of " + GeneralNumber(spacing) + " not supported."};
        }

        auto s = LightOnGrid(grid, scale);
        s->Instrument = "StellarNet";
        s->NMeasurements = averages;
        CompleteSpecimen(*s, AbsoluteConditions(conditions), what);
        KeepSpecimen(result, std::move(s));
    });
}

// Takes the 1024 lines after the header, with wavelength and value in the second and third fields,
// and ignores what follows them. The samples are drawn onto the 1 nm grid by LinearGrid, which
// stops the import if the wavelengths do not rise.
void ImportSolarLaserSDHText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    constexpr std::size_t kChannels = 1024;
    RunFramedImport(result, [&] {
        const std::string what = "The SpectraStar SDH-I file";
        const std::size_t lineCount = TextLineReader::CountLines(text);
        if (lineCount < kChannels + 1)
            throw ImportStop{"** Error ** The SpectraStar SDH-I file holds "
                             + std::to_string(lineCount == 0 ? 0 : lineCount - 1) + " data lines; it needs "
                             + std::to_string(kChannels) + "."};
        TextLineReader lines(text);
        lines.ReadLine();
        LightSamples samples;
        for (std::size_t j = 0; j < kChannels; ++j) {
            const auto fields = InstrumentFields(lines.ReadLine(), 3);
            samples.Nm.push_back(Wavelength(FieldOf(fields, 2), what));
            samples.Value.push_back(Number(FieldOf(fields, 3), what));
        }
        if (OutsideGrid(samples.Nm.front(), samples.Nm.back()))
            throw ImportStop{"** Error ** The SpectraStar SDH-I file holds no wavelength from 380 to 780 nm."};
        // Values are divided by 16383, so a reading of 16383 is stored as 1.
        auto s = LightOnGrid(LinearGrid(samples, what), 1.0 / 16383.0);
        s->Instrument = "SpectraStar SDH-I";
        s->NMeasurements = 1;
        CompleteSpecimen(*s, AbsoluteConditions(conditions), what);
        KeepSpecimen(result, std::move(s));
    });
}

// Keeps the file's own wavelength step instead of resampling to 1 nm. The second line is the name;
// lines are then read one by one up to the first wavelength of 380 nm or more, and from there
// every other line is data.
void ImportRadInstText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    RunImport(result, [&] {
        const std::string what = "The radiometer file";
        TextLineReader lines(text);
        lines.ReadLine();
        auto s = std::make_shared<Specimen>();
        s->Id1 = std::string(TrimBlanksAndTabs(lines.ReadLine()));
        s->Type = SpectrumType::Light;
        std::vector<std::string> fields;
        double first = 0;
        for (;;) {
            if (lines.AtEnd())
                throw ImportStop{kRadInstNoData};
            fields = SplitSeparated(lines.ReadLine(), '\t', 2);
            first = Wavelength(FieldOf(fields, 1), what);
            if (first >= kGridFirst)
                break;
        }
        // Starts both lists with the line that ended the search, still held in `fields`, so
        // nm.back() is valid from the first turn of the loop below.
        std::vector<int64_t> nm{TruncateToInt64(first)};
        std::vector<double> values{Number(FieldOf(fields, 2), what)};
        // Data lines come in pairs after the first: a line not read, then a data line.
        while (!lines.AtEnd()) {
            lines.ReadLine();
            if (lines.AtEnd())
                break;
            fields = SplitSeparated(lines.ReadLine(), '\t', 2);
            const double wavelength = Wavelength(FieldOf(fields, 1), what);
            // Compared before truncation: 780.6 is still taken, as 780, while 781 ends the
            // reading.
            if (wavelength >= kGridLast + 1)
                break;
            // Wavelengths rise: one at or below the last is out of step, and
            // refusing it here keeps the steps within range.
            if (!(wavelength >= static_cast<double>(nm.back()) + 1))
                throw ImportStop{"** Error ** The radiometer file's wavelengths are not evenly spaced ("
                                 + std::string(TrimBlanksAndTabs(FieldOf(fields, 1))) + " nm after "
                                 + std::to_string(nm.back()) + " nm)."};
            const int64_t w = TruncateToInt64(wavelength);
            if (values.size() == Specimen::kRawSize)
                throw ImportStop{"** Error ** The radiometer file holds more than 3001 values."};
            nm.push_back(w);
            values.push_back(Number(FieldOf(fields, 2), what));
        }
        if (nm.size() < 2)
            throw ImportStop{"** Error ** The radiometer file holds a single value from 380 to 780 nm."};
        // The first step sets the increment and the others must equal it: 380, 384, 388 gives 4,
        // while 380, 384, 389 stops at 389. Thus start, end, increment and count agree, as in (780
        // - 380) / 4 + 1 = 101.
        const int64_t inc = nm[1] - nm[0];
        for (std::size_t k = 1; k < nm.size(); ++k)
            if (inc < 1 || nm[k] - nm[k - 1] != inc)
                throw ImportStop{"** Error ** The radiometer file's wavelengths are not evenly spaced ("
                                 + std::to_string(nm[k]) + " nm after " + std::to_string(nm[k - 1]) + " nm)."};
        s->DataStart = nm.front();
        s->DataEnd = nm.back();
        s->DataInc = inc;
        s->NumData = static_cast<int64_t>(values.size());
        for (std::size_t k = 0; k < values.size(); ++k)
            s->DataOriginal[k] = values[k];
        CompleteSpecimen(*s, AbsoluteConditions(conditions), what);
        KeepSpecimen(result, std::move(s));
    });
}

// Reads a count and then one block per specimen: name, type word, start, end, increment and number
// of values, each on its own line, followed by one value per line. Line counts are checked before
// each part is read, so a cut file stops with a message.
void ImportLinePerValueText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    RunImport(result, [&] {
        const CollectionConditions absolute = AbsoluteConditions(conditions);
        TextLineReader lines(text);
        const auto lineCount = static_cast<int64_t>(TextLineReader::CountLines(text));
        // Moved out of the split fields, which die with the full expression: a
        // huge field is held once. A split into one field always has one.
        auto field1 = [](std::string_view line) { return std::move(SplitSeparated(line, '\t', 1).front()); };
        auto wholeNumber = [&](std::string_view line) { return TruncateToInt64(ValAnySeparator(field1(line))); };
        const int64_t count = wholeNumber(lines.ReadLine());
        // A block takes at least its six lines.
        CheckAnnouncedRows(count, (lineCount - 1) / 6, "specimen count");
        for (int64_t i = 0; i < count; ++i) {
            if (lines.LinesRead() + 6 > static_cast<std::size_t>(lineCount))
                throw ImportStop{"** Error ** The file ends inside the block of specimen " + std::to_string(i + 1) + "."};
            auto s = std::make_shared<Specimen>();
            s->Id1 = std::string(lines.ReadLine());
            // Made only for a message: the name may be as long as the file.
            const WhatText what = [&s] { return "The specimen \"" + s->Id1 + "\""; };
            const std::string word = field1(lines.ReadLine());
            static constexpr std::pair<const char*, int64_t> kTypes[] = {
                {"emissive-light", 0}, {"emissive-monitor", 1}, {"reflective", 3}, {"transmissive", 4}};
            // A word that matches no name leaves the type the specimen was made with.
            for (const auto& [name, type] : kTypes)
                if (SameKeyword(word, name))
                    s->Type = type;
            // Each call reads the next line, so these four statements must keep the order of the
            // file.
            s->DataStart = wholeNumber(lines.ReadLine());
            s->DataEnd = wholeNumber(lines.ReadLine());
            s->DataInc = wholeNumber(lines.ReadLine());
            s->NumData = wholeNumber(lines.ReadLine());
            // Must come before the values are read: the count bounds the writes into DataOriginal,
            // and the cast to unsigned below relies on its being positive.
            if (s->NumData < 1 || s->NumData > static_cast<int64_t>(Specimen::kRawSize))
                throw ImportStop{"** Error ** " + what() + " has " + std::to_string(s->NumData)
                                 + " values; a spectrum holds 1 to 3001."};
            if (s->DataInc < 1)
                throw ImportStop{"** Error ** " + what() + " has the increment " + std::to_string(s->DataInc) + " nm."};
            // For a first block of 41 values, 7 lines have been read by now, so the file must have
            // at least 48.
            if (lines.LinesRead() + static_cast<std::size_t>(s->NumData) > static_cast<std::size_t>(lineCount))
                throw ImportStop{"** Error ** The file ends inside the values of " + what() + "."};
            for (int64_t k = 0; k < s->NumData; ++k)
                s->DataOriginal[static_cast<std::size_t>(k)] = SpectralValue(field1(lines.ReadLine()), what);
            CompleteSpecimen(*s, absolute, what);
            KeepSpecimen(result, std::move(s));
        }
    });
}
