/*
 * Holds the steps that instrument adapters share and picks the adapter for an instrument.
 * TypeChosen stores the spectrum code in the session, installs the option lists that
 * InstrumentRules returns and then ends in CalibrationStep, which readies the Calibrate button and
 * either shows a fixed prompt or hands over to StepWithoutPrompt. Family differences enter through
 * the virtual hooks DeviceFilter, NextAfterType and StepCaption. An adapter keeps references to
 * the session and the connection state, so both must outlive it.
 */
#include "instruments/InstrumentFamily.h"

#include "instruments/CalibrationRules.h"
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/PRxxx.h"

using namespace InstrumentRules;
using Control = ConnectionForm::Control;

std::string InstrumentFamily::Name() const
{
    return IsPhotoResearchFamily(session_.InstrumentName) ? "Photo Research" : session_.InstrumentName;
}

void InstrumentFamily::TypeChosen(ConnectionForm& form, const std::string& type)
{
    const std::string name = Name();
    const std::string& apertures = PRxxx::praperturestring;
    // An absent list leaves its control as it was, while a present but empty one still reaches the
    // Init call, so the two are not interchangeable.
    auto install = [&form](const OptionLists& lists) {
        if (lists.filter)
            form.InitFilter(*lists.filter);
        if (lists.geometry)
            form.InitGeometry(*lists.geometry);
        if (lists.aperture)
            form.InitAperture(*lists.aperture);
        if (lists.illuminant)
            form.InitIlluminant(*lists.illuminant);
    };
    bool next = false;
    if (type == "Reflective") {
        session_.SpectrumType = 3;
        form.ShowIlluminantLabel(true);
        EnabledControls on;
        install(ReflectiveOptionLists(name, session_.i1Revision, apertures, DeviceFilter(), &on));
        // The flags only switch controls on; one left false disables nothing.
        if (on.illuminant)
            form.Enable(Control::Illuminant, true);
        if (on.geometry)
            form.Enable(Control::Geometry, true);
        if (on.aperture)
            form.Enable(Control::Aperture, true);
    } else if (const std::optional<int64_t> code = SpectrumTypeCode(type)) {
        session_.SpectrumType = *code;
        form.ShowIlluminantLabel(false);
        // There may be no lists at all, as for Emissive-Monitor on an FD-7; the controls then keep
        // what an earlier type installed.
        const std::optional<OptionLists> lists =
            type == "Transmissive" ? TransmissiveOptionLists(name, apertures) : EmissiveOptionLists(type, name, apertures);
        if (lists)
            install(*lists);
        next = NextAfterType(type);
    }
    // This has to come before CalibrationStep, whose StepCaption may replace it: the default hook
    // puts "Calibrate" back, so "Next" lasts only where an override returns nullopt or "Next"
    // itself.
    if (next)
        form.SetCaption(Control::Calibrate, "Next");
    CalibrationStep(form, type);
}

void InstrumentFamily::CalibrationStep(ConnectionForm& form, const std::string& type)
{
    form.ShowGroup(ConnectionForm::Group::Calibration);
    form.Enable(Control::Calibrate, true);
    form.ResetCalibrateColour();
    // A stale caption would make a click do nothing or skip calibrating.
    if (const std::optional<std::string> caption = StepCaption(type))
        form.SetCaption(Control::Calibrate, *caption);
    if (const std::string_view prompt = CalibrationPrompt(Name()); !prompt.empty()) {
        form.SetCalibrateText(std::string(prompt));
        return;
    }
    StepWithoutPrompt(form, type);
}

bool InstrumentFamily::CalibrateLightBox(ConnectionForm& form, bool (*measure)(InstrumentSession&))
{
    form.ShowCalibrating(false);
    if (measure(session_)) {
        form.ShowCalibrationSuccess();
        return true;
    }
    // The next click starts again from the first step.
    form.ShowCalibrationFailed("Calibration failed.");
    form.SetCaption(Control::Calibrate, "Calibrate");
    return false;
}

std::unique_ptr<InstrumentFamily> FamilyFor(InstrumentSession& session, ConnectionState& state, std::string_view name)
{
    // The MYIRO-1 is driven through its object, whatever the name.
    if (session.currentInstrument || EqualsIgnoringCase(name, "MYIRO-1"))
        return MakeMYIROFamily(session, state);
    using CalibrationRules::Flow;
    switch (CalibrationRules::FlowFor(false, name)) {
    case Flow::PhotoResearch: return MakePhotoResearchFamily(session, state);
    case Flow::I1Pro:
    case Flow::I1Pro3: return MakeI1ProFamily(session, state);
    case Flow::eXact: return MakeEXactFamily(session, state);
    case Flow::FD7: return MakeFD7Family(session, state);
    case Flow::Spectrolino: return MakeSpectrolinoFamily(session, state);
    case Flow::ColorEyeXTH: return MakeColorEyeFamily(session, state);
    case Flow::InstrumentObject:
    case Flow::None: break;
    }
    // Flow::None and Flow::InstrumentObject both end here, with the base adapter: its Connect
    // returns nullopt, so nothing connects through it.
    return std::make_unique<InstrumentFamily>(session, state);
}
