/*
 * Builds made-up measurement data: halftone patches printed in four inks, and light sources of
 * three families, as specimens filled in like instrument readings. MakeSpecimens draws everything
 * from one seeded engine, patches first and lights after, then copies the specimens into shared
 * storage. MakeSpecimensWithColorimetry works on that result, while SaveDocument writes it as it
 * is, with Description as its text. Since all draws come from one stream, their number and order
 * are part of the result: a draw added, dropped or moved changes the specimens after it for the
 * same seed.
 */
#include "ChartCollection.h"

#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "colour/ColorTables.h"
#include "colour/LightMetrics.h"
#include "specimen/SpecimenStorage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

namespace ChartCollection {

namespace {

// Uniform in [0, 1) straight from the engine, whose output the standard fixes,
// so every library gives the same collection.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    // The shift keeps the top 53 bits, as many as a double holds exactly, so the largest result is
    // 1 - 2^-53 and 1.0 is not reached.
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Cuts off the fraction, so n must be positive and the result runs from 0 to n - 1: with n =
    // 12, a draw of 0.5 gives 6.
    int64_t Below(int64_t n) { return static_cast<int64_t>(Uniform() * static_cast<double>(n)); }

private:
    std::mt19937_64 engine_;
};

// Bell curve of height 1 at the centre; `width` is the standard deviation, so one width away it
// has fallen to about 0.61.
double Band(double nm, double centre, double width)
{
    const double t = (nm - centre) / width;
    return std::exp(-0.5 * t * t);
}

// Optical density of a full solid of each process ink.
double CyanDensity(double nm) { return 1.45 * Band(nm, 625, 55) + 0.35 * Band(nm, 560, 45) + 0.12 * Band(nm, 420, 40); }
double MagentaDensity(double nm) { return 1.40 * Band(nm, 540, 40) + 0.25 * Band(nm, 430, 35) + 0.06; }
double YellowDensity(double nm) { return 1.10 / (1.0 + std::exp((nm - 495.0) / 11.0)) + 0.03; }
double BlackDensity(double nm) { return 1.55 + 0.05 * (nm - 380.0) / 350.0; }

// Density of a halftone of coverage `a` (0..1) of an ink of solid density d,
// with the Yule-Nielsen correction for dot gain.
double HalftoneDensity(double a, double d)
{
    constexpr double n = 1.7;
    // No coverage gives 0 and full coverage gives d. Between them the dots print darker than their
    // area: a = 0.5 with d = 1.45 gives about 0.41, where n = 1 would give 0.29.
    return -n * std::log10(1.0 - a + a * std::pow(10.0, -d / n));
}

// Spreadsheet-style row letters: A..Z, AA, AB...
std::string RowName(int64_t row)
{
    std::string reversed;
    // These letters have no zero digit, so the row is counted from 1 and one is taken off before
    // each division. Row 26 becomes 27, yields A, leaves 1, yields A again: "AA". The letters come
    // last one first, hence the reversal.
    for (++row; row > 0; row = (row - 1) / 26)
        reversed.push_back(static_cast<char>('A' + (row - 1) % 26));
    return {reversed.rbegin(), reversed.rend()};
}

// "YYYY-MM-DD HH:MM:SS", `seconds` after 2024-05-06 09:00:00.
std::string AcquireDate(int64_t seconds)
{
    using namespace std::chrono;
    const sys_seconds t = sys_days{2024y / May / 6} + 9h + std::chrono::seconds{seconds};
    // Splits the moment into whole days and the time within the day, so long runs pass midnight
    // properly: 54000 seconds gives 2024-05-07 00:00:00.
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

int Percent(Random& random)
{
    // Zero stands twice, so an ink is left out in 2 of 12 draws.
    static constexpr std::array<int, 12> kSteps = {0, 0, 5, 10, 20, 30, 40, 50, 60, 70, 85, 100};
    return kSteps[static_cast<std::size_t>(random.Below(static_cast<int64_t>(kSteps.size())))];
}

std::shared_ptr<Specimen> MakePatch(int64_t index, Random& random)
{
    constexpr int64_t kColumns = 100;
    const int c = Percent(random), m = Percent(random), y = Percent(random);
    // Black is absent in about two thirds of the patches: 60 % here, and a sixth of the rest
    // through Percent. The second draw is made only when needed, so patches differ in how many
    // draws they use.
    const int k = random.Uniform() < 0.6 ? 0 : Percent(random);

    auto s = std::make_shared<Specimen>();
    // A hundred patches to a row, with columns from 1: index 250 is "C51". The letters run on from
    // sheet to sheet, ten rows to each.
    s->Id1 = RowName(index / kColumns) + std::to_string(index % kColumns + 1);
    s->Id2 = "C" + std::to_string(c) + " M" + std::to_string(m) + " Y" + std::to_string(y) + " K" + std::to_string(k);
    s->Id3 = "Press check chart, sheet " + std::to_string(index / 1000 + 1);
    s->Note = index % 97 == 0 ? "Slight scratch near the patch edge" : "";
    s->AcquireDate = AcquireDate(index * 2);
    s->AcquireNote = "Strip reading, row " + RowName(index / kColumns);
    s->ProductionDate = "2024-05-03";
    s->Originator = "Print lab";
    s->Manufacturer = "X-Rite";
    s->Model = "i1Pro 3";
    s->SerialNumber = "1200345";
    s->Material = "Coated paper 115 g/m2";
    s->Surface = "Gloss";
    s->Backing = "White";
    s->Instrument = "i1Pro 3";
    s->InstrSerNum = "1200345";
    s->Geometry = "45/0";
    s->Aperture = "4.5 mm";
    s->Filter = "M1";
    s->InstrIlluminant = "D50";
    s->Reference = "White tile";
    s->Type = 3;
    s->NMeasurements = 1;
    s->DataStart = 380;
    s->DataEnd = 730;
    s->DataInc = 10;
    // Must agree with the range above, (730 - 380) / 10 + 1 = 36, and with the loop that fills the
    // samples.
    s->NumData = 36;

    // Paper white: a little darker in the violet, a brightener bump near 440 nm.
    const double paper = random.Uniform(0.86, 0.90);
    const double brightener = random.Uniform(0.02, 0.05);
    for (int64_t i = 0; i < 36; ++i) {
        const double nm = 380.0 + 10.0 * static_cast<double>(i);
        const double white = paper - 0.12 * std::exp(-(nm - 380.0) / 22.0) + brightener * Band(nm, 440, 18);
        // The densities of the inks add up, which multiplies their transmittances; black goes
        // through the same halftone formula as the others.
        const double density = HalftoneDensity(c / 100.0, CyanDensity(nm)) + HalftoneDensity(m / 100.0, MagentaDensity(nm))
                             + HalftoneDensity(y / 100.0, YellowDensity(nm)) + HalftoneDensity(k / 100.0, BlackDensity(nm));
        const double noise = 1.0 + random.Uniform(-0.004, 0.004);
        // The floor keeps dark overprints above zero, and the ceiling keeps noise and brightener
        // from lifting a sample over 1.
        s->DataOriginal[static_cast<std::size_t>(i)] = std::clamp(white * std::pow(10.0, -density) * noise, 0.0005, 1.0);
    }
    return s;
}

// Planck's law at T kelvin, relative.
double Planck(double nm, double T)
{
    const double m = nm * 1e-9;
    // The constant factor in front is left out, so only ratios of two results at the same T mean
    // anything; MakeLight divides by the value at 560 nm.
    return 1.0 / (std::pow(m, 5.0) * (std::exp(0.01438776877 / (m * T)) - 1.0));
}

std::shared_ptr<Specimen> MakeLight(int64_t index, Random& random)
{
    constexpr int64_t kSamples = 81;  // 380..780 nm at 5 nm
    auto s = std::make_shared<Specimen>();
    s->Type = 0;
    s->NMeasurements = 3;
    s->DataStart = 380;
    s->DataEnd = 780;
    s->DataInc = 5;
    s->NumData = kSamples;
    s->Id3 = "Lighting survey";
    // Lights start twenty days after the first patch, at one minute intervals.
    s->AcquireDate = AcquireDate(20 * 86400 + index * 60);
    s->Originator = "Print lab";
    s->Instrument = "i1Pro 3";
    s->InstrSerNum = "1200345";
    s->Geometry = "Diffuser";
    s->Aperture = "Ambient";
    s->Filter = "None";
    s->InstrIlluminant = "None";
    s->Material = "Light source";

    std::vector<double> relative(kSamples);
    std::string kind;
    // The families take turns by index, so three lights in a row cover all of them.
    const int64_t family = index % 3;
    if (family == 0) {
        const double T = std::round(random.Uniform(2000.0, 3400.0));
        kind = "Incandescent " + std::to_string(static_cast<int>(T)) + " K";
        s->Manufacturer = "Osram";
        s->Model = "Halogen";
        const double at560 = Planck(560.0, T);
        for (int64_t i = 0; i < kSamples; ++i)
            relative[static_cast<std::size_t>(i)] = Planck(380.0 + 5.0 * static_cast<double>(i), T) / at560;
    } else if (family == 1) {
        // Rounded to steps of 50 K: a draw of 6512 becomes 6500.
        const double T = std::round(random.Uniform(4000.0, 12000.0) / 50.0) * 50.0;
        kind = "Daylight " + std::to_string(static_cast<int>(T)) + " K";
        s->Manufacturer = "Sky";
        s->Model = "North window";
        // A zero here is taken to mean that the defaults are not set yet; they are set before
        // CreateDIlluminant is called.
        if (ColorModule::gs0[180] == 0.0)
            ColorModule::SetColorDefaults4();
        // Every fifth entry is read below, up to 5 * 80 = 400, so kGridSize must be at least 401.
        std::vector<double> grid(Specimen::kGridSize);
        ColorModule::CreateDIlluminant(T, grid);
        for (int64_t i = 0; i < kSamples; ++i)
            relative[static_cast<std::size_t>(i)] = grid[static_cast<std::size_t>(5 * i)];
    } else {
        // Blue pump and a broad phosphor: the ratio sets the whiteness.
        const double pump = random.Uniform(445.0, 458.0);
        const double phosphor = random.Uniform(550.0, 610.0);
        const double width = random.Uniform(45.0, 62.0);
        // Height of the blue peak against a phosphor peak of 1.
        const double blue = random.Uniform(0.35, 1.6);
        kind = "White LED " + std::to_string(static_cast<int>(std::round(phosphor))) + " nm phosphor";
        s->Manufacturer = "Lumileds";
        s->Model = "Luxeon";
        for (int64_t i = 0; i < kSamples; ++i) {
            const double nm = 380.0 + 5.0 * static_cast<double>(i);
            relative[static_cast<std::size_t>(i)] = blue * Band(nm, pump, 9.5) + Band(nm, phosphor, width);
        }
    }
    s->Id1 = "Light " + std::to_string(index + 1);
    s->Id2 = kind;
    s->SerialNumber = "L" + std::to_string(100000 + index);

    // Absolute spectral irradiance, W/(m2 nm), of a few hundred lux.
    const double level = random.Uniform(0.002, 0.012);
    // Dividing by the peak makes the highest sample equal `level`, whatever scale the family's
    // formula gave.
    const double peak = *std::max_element(relative.begin(), relative.end());
    for (int64_t i = 0; i < kSamples; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double v = level * relative[k] / peak;
        // The three measurements are not simulated one by one: minimum, maximum and deviation all
        // follow from this one spread, 0.2 to 1 % of the sample.
        const double spread = v * random.Uniform(0.002, 0.01);
        s->DataOriginal[k] = v;
        s->DataMin[k] = v - spread;
        s->DataMax[k] = v + spread;
        s->DataStdDev[k] = spread / 2.0;
    }
    return s;
}

} // namespace

// A count of zero or less gives no specimens of that sort. With the same seed, patch i stays the
// same when more patches are asked for, but the lights change, as their draws follow those of the
// patches.
std::vector<std::shared_ptr<Specimen>> MakeSpecimens(const Options& options)
{
    Random random(options.Seed);
    std::vector<std::shared_ptr<Specimen>> specimens;
    specimens.reserve(static_cast<std::size_t>(std::max<int64_t>(0, options.Reflective) + std::max<int64_t>(0, options.Emissive)));
    for (int64_t i = 0; i < options.Reflective; ++i)
        specimens.push_back(MakePatch(i, random));
    for (int64_t i = 0; i < options.Emissive; ++i)
        specimens.push_back(MakeLight(i, random));
    // Laid out as reading them from a document lays them: one after another
    // in storage of their own, each one's samples in a run beside them.
    const SpecimenStorage::Handle storage = SpecimenStorage::Make(specimens.size());
    for (auto& made : specimens) {
        auto laid = storage->MakeSpecimen();
        *laid = *made;
        // The old specimen's samples are read here, so this must come before the next line, which
        // lets go of that specimen.
        storage->Lay(laid->DataOriginal, made->DataOriginal.values());
        made = std::move(laid);
    }
    return specimens;
}

std::vector<std::shared_ptr<Specimen>> MakeSpecimensWithColorimetry(const Options& options)
{
    // Comes first because the illuminant is copied from these tables just below.
    ColorModule::FillStandardTables();
    const double* d65 = ColorModule::gcillum.row(4);
    const std::vector<double> illuminant(d65, d65 + Specimen::kGridSize);
    Array2D<double> m(3, 3);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, m, invGamma);
    auto specimens = MakeSpecimens(options);
    for (auto& s : specimens) {
        s->Init1nmData();
        // Patches and lights alike get the same illuminant, matrix and settings.
        s->ComputeColorimetry(0, illuminant, false, nullptr, false, nullptr, 64.0, 0.69, 1.0, 1.0, m, invGamma, 1);
    }
    return specimens;
}

// Reads the illuminant's row without filling the tables, so the caller must have filled them, and
// the index must be that of an existing row. Index 4 is the row MakeSpecimensWithColorimetry uses.
CollectionConditions Conditions(int64_t observer, int64_t illuminant)
{
    CollectionConditions c;
    c.observerindex = observer;
    c.illuminantindex = illuminant;
    const double* row = ColorModule::gcillum.row(static_cast<std::size_t>(illuminant));
    c.CurrentIlluminant.assign(row, row + Specimen::kGridSize);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, c.matXYZtoRGB, invGamma);
    c.minvgamma = invGamma;
    c.compand = 1;
    return c;
}

std::string Description(const Options& options)
{
    return "Press check: " + std::to_string(options.Reflective) + " chart patches and " + std::to_string(options.Emissive)
         + " light sources (seed " + std::to_string(options.Seed) + ")";
}

// Saves the specimens without computing colorimetry for them; the result and the error text are
// those of SaveCollectionDocument.
bool SaveDocument(const std::string& path, const Options& options, std::string& error)
{
    return SaveCollectionDocument(path, options.Version, MakeSpecimens(options), {Description(options)}, error);
}

} // namespace ChartCollection
