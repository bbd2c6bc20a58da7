#pragma once
// The adapters of each family, for FamilyFor.
#include "instruments/InstrumentFamily.h"
#include "instruments/VendorLibrary.h"

std::unique_ptr<InstrumentFamily> MakeI1ProFamily(InstrumentSession& session, ConnectionState& state);
std::unique_ptr<InstrumentFamily> MakeMYIROFamily(InstrumentSession& session, ConnectionState& state);
std::unique_ptr<InstrumentFamily> MakeEXactFamily(InstrumentSession& session, ConnectionState& state);
std::unique_ptr<InstrumentFamily> MakeFD7Family(InstrumentSession& session, ConnectionState& state);
std::unique_ptr<InstrumentFamily> MakePhotoResearchFamily(InstrumentSession& session, ConnectionState& state);
std::unique_ptr<InstrumentFamily> MakeSpectrolinoFamily(InstrumentSession& session, ConnectionState& state);
std::unique_ptr<InstrumentFamily> MakeColorEyeFamily(InstrumentSession& session, ConnectionState& state);

// Runs the steps after an instrument answered. If one raises (a library
// function not found), the instrument is let go before the error goes on to
// be shown, so a failed choice leaves nothing connected.
template <typename Steps, typename Release>
void ReleasingOnError(Steps&& steps, Release&& release)
{
    try {
        steps();
    } catch (const FunctionNotFoundError&) {
        try {
            release();
        } catch (const FunctionNotFoundError&) {
        }
        throw;
    }
}
