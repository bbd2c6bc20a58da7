/*
 * Calls the instrument's library by function name and turns its C replies into C++ values: a
 * nonzero byte is true, text is copied into a string. On top of that, ConditionSettings maps a
 * chosen condition to an illuminant and a filter, SetsToRead turns that pair into set numbers, and
 * ReadReading fetches those sets. ReadReading does not wait for data, so eXact_IsDataReady has to
 * report true first.
 */
#include "instruments/eXactModule.h"

#include "collection/ViewConditions.h"
#include "common/TextCompare.h"
#include "instruments/VendorLibrary.h"

namespace eXactModule {
namespace {

// Fn has to match the signature of the library's function; the compiler cannot check it against a
// name in a string.
template <typename Fn>
Fn ExactLookup(const char* function)
{
    return VendorFn<Fn>(kLibrary, function);
}

// A null reply becomes an empty string, so callers cannot tell the two apart.
std::string ReplyText(const char* reply)
{
    return reply ? std::string(reply) : std::string();
}

} // namespace

bool eXact_Connect() { return ExactLookup<uint8_t (*)()>("Connect")() != 0; }
bool eXact_Disconnect() { return ExactLookup<uint8_t (*)()>("Disconnect")() != 0; }
std::string eXact_GetSerialNum() { return ReplyText(ExactLookup<const char* (*)()>("GetSerialNum")()); }

std::string eXact_GetOption(const std::string& key)
{
    return ReplyText(ExactLookup<const char* (*)(const char*)>("GetOption")(key.c_str()));
}

bool eXact_SetOption(const std::string& key, const std::string& value)
{
    return ExactLookup<uint8_t (*)(const char*, const char*)>("SetOption")(key.c_str(), value.c_str()) != 0;
}

std::string eXact_Execute(const std::string& command)
{
    return ReplyText(ExactLookup<const char* (*)(const char*)>("Execute")(command.c_str()));
}

bool eXact_CalibrateStep(const std::string& step)
{
    return ExactLookup<uint8_t (*)(const char*)>("CalibrateStep")(step.c_str()) != 0;
}

bool eXact_IsDataReady() { return ExactLookup<uint8_t (*)()>("IsDataReady")() != 0; }
int64_t eXact_GetSpectralSetCount() { return ExactLookup<int64_t (*)()>("GetSpectralSetCount")(); }

double eXact_GetSpectralData(int64_t set, int64_t index)
{
    return static_cast<double>(ExactLookup<float (*)(int64_t, int64_t)>("GetSpectralData")(set, index));
}

void eXact_GetSpectrum(int64_t set, std::vector<double>& values)
{
    // Reads into a local vector first, so an exception halfway leaves the caller's values as they
    // were. A delivered 45.0 is stored as 0.45.
    std::vector<double> read(kSetValues);
    for (int64_t i = 0; i < kSetValues; ++i)
        read[i] = eXact_GetSpectralData(set, i) / 100.0;
    // Only grows the vector: a longer one keeps its entries from index 31 on.
    if (values.size() < read.size())
        values.resize(read.size(), 0.0);
    std::copy(read.begin(), read.end(), values.begin());
}

// Matches the text exactly, case included, and leaves both outputs untouched when nothing matches.
bool ConditionSettings(const std::string& condition, std::string& illuminant, std::string& filter)
{
    static const struct { const char* Condition; const char* Illuminant; const char* Filter; } table[] = {
        {"M0 (Illum. A)", "A", "None"},   {"M1 (D50)", "D50", "None"},       {"M2 (UV Cut)", "A", "UV-Cut"},
        {"M3 (Polarized)", "A", "Polarizer"}, {"M0+M2+M3", "M0+M2+M3", "None"}};
    for (const auto& row : table) {
        if (condition == row.Condition) {
            illuminant = row.Illuminant;
            filter = row.Filter;
            return true;
        }
    }
    return false;
}

// "M2 (UV Cut)" is stored as A with UV-Cut and so reads set 1. For D50 and M0+M2+M3 the filter
// plays no part.
std::vector<int64_t> SetsToRead(const std::string& illuminant, const std::string& filter)
{
    if (EqualsIgnoringCase(illuminant, "A")) {
        if (EqualsIgnoringCase(filter, "None"))
            return {0};
        if (EqualsIgnoringCase(filter, "UV-Cut"))
            return {1};
        if (EqualsIgnoringCase(filter, "Polarizer"))
            return {2};
        return {};
    }
    if (EqualsIgnoringCase(illuminant, "D50"))
        return {0};
    if (EqualsIgnoringCase(illuminant, "M0+M2+M3"))
        return {0, 1, 2};
    return {};
}

std::string MissingSetMessage(int64_t count, int64_t set)
{
    return "** Error ** The eXact delivered " + std::to_string(count) + " spectral sets; this condition needs set " +
           std::to_string(set) + ". Nothing was read.";
}

bool ReadReading(const std::string& illuminant, const std::string& filter,
                 std::vector<std::vector<double>>& spectra, std::string& message)
{
    spectra.clear();
    message.clear();
    const int64_t count = eXact_GetSpectralSetCount();
    const std::vector<int64_t> sets = SetsToRead(illuminant, filter);
    // All sets are checked before the first is read, so a failure leaves spectra empty: with 2
    // sets delivered, M0+M2+M3 stops at set 2.
    for (int64_t set : sets) {
        if (set >= count) {
            message = MissingSetMessage(count, set);
            return false;
        }
    }
    for (int64_t set : sets) {
        std::vector<double> values(kSetValues, 0.0);
        eXact_GetSpectrum(set, values);
        spectra.push_back(std::move(values));
    }
    // A pair for which SetsToRead gives no sets also ends in false, but with an empty message.
    return !spectra.empty();
}

} // namespace eXactModule
