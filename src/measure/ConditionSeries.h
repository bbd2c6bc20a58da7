#pragma once
// Readings that yield one spectrum per measurement condition: which
// conditions each multi-condition acquisition reads, in their order, and
// what each condition's specimen carries.
#include <cstdint>
#include <string>
#include <vector>

enum class ConditionReader { I1Pro, I1Pro3, eXact };

struct MeasurementCondition {
    std::string Name;            // "M0" .. "M3"; also the i1 libraries' "ResultIndexKey"
    std::string Suffix;          // appended to the typed identifier
    std::string InstrIlluminant; // the specimen's condition text
    int64_t Set;                 // the eXact's spectral set
};

struct ConditionMethod {
    ConditionReader Reader;
    std::string InstrumentIlluminant; // the instrument setting that selects the method
    std::vector<MeasurementCondition> Conditions;
    int64_t DataStart;
    int64_t DataEnd;
    int64_t DataInc;
    int64_t NumData;
};

const ConditionMethod& ConditionMethodOf(ConditionReader reader);
