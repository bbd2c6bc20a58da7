/*
 * Lets the real window choose an acquisition while the overrides note its name in calls instead of
 * measuring. Overrides that are handed a specimen also keep it in records, so a test can check
 * both the order of calls and their targets.
 */
#pragma once
// A reflective measuring window whose acquisitions record their calls,
// pausing and resuming polling as the real ones do.
#include "measure/WinMeasSpecRefl.h"

#include <memory>
#include <string>
#include <vector>

class RecordingRefl : public WinMeasSpecRefl {
public:
    std::vector<std::string> calls;

    void GetSpecimeni1() override { Record("GetSpecimeni1"); }
    void GetSpecimeni1Pro3() override { Record("GetSpecimeni1Pro3"); }
    void GetSpecimeni1Pro3_M3() override { Record("GetSpecimeni1Pro3_M3"); }
    void GetSpecimeni1_M0M1M2() override { Record("GetSpecimeni1_M0M1M2"); }
    void GetSpecimeni1Pro3_M0M1M2() override { Record("GetSpecimeni1Pro3_M0M1M2"); }
    // The argument becomes part of the entry, for example "GetSpecimen_eXact 1", so one comparison
    // checks routine and set.
    void GetSpecimen_eXact(int64_t set) override { Record("GetSpecimen_eXact " + std::to_string(set)); }
    void GetSpecimen_eXact_M0M2M3() override { Record("GetSpecimen_eXact_M0M2M3"); }
    void GetSpecimenXTH(int64_t mode, std::shared_ptr<Specimen>& s) override
    {
        Record("GetSpecimenXTH " + std::to_string(mode));
        records.push_back(s);
    }
    void GetSpecimenPRxxx(std::shared_ptr<Specimen>& s) override
    {
        calls.push_back("GetSpecimenPRxxx"); // leaves the timer alone
        records.push_back(s);
    }
    void GetSpecimenSpectrolino(std::shared_ptr<Specimen>& s) override
    {
        Record("GetSpecimenSpectrolino");
        records.push_back(s);
    }
    void GetSpecimenFD7(std::shared_ptr<Specimen>& s) override
    {
        Record("GetSpecimenFD7");
        records.push_back(s);
    }
    void GetSpecimen() override { Record("GetSpecimen"); }
    void GetSpecimen_M0M1M2() override { Record("GetSpecimen_M0M1M2"); }
    void Flushi1() override
    {
        calls.push_back("Flushi1");
        // The real flush runs on request, after its entry is made, for tests that count library
        // calls.
        if (realFlush)
            WinMeasSpecRefl::Flushi1();
    }
    void Flushi1Pro3() override { calls.push_back("Flushi1Pro3"); }

    // Shared pointers keep the specimens alive and let a test compare which object was passed.
    std::vector<std::shared_ptr<Specimen>> records;
    bool realFlush = false;

private:
    void Record(const std::string& call)
    {
        // The pause is a local object, so it ends when Record returns.
        PollingPause pause(*this);
        calls.push_back(call);
    }
};
