/*
 * Puts a state into the condition start-up needs before the preferences file is applied over it,
 * so that a setting without a line in the file keeps the value given here.
 */
#include "settings/AppState.h"

#include "colour/RgbSpaces.h"
#include "specimen/Specimen.h"

void AppState::SetStartUpValues()
{
    mWinID = 0;
    for (int64_t* left : {&WInstrumentLeft, &WMeasSpecEmisLeft, &WMeasSpecEmisMonLeft, &WMeasSpecReflLeft,
                          &WMeasSpecTransLeft, &WMeasChartEmisMonLeft, &WMeasChartReflLeft,
                          &WMeasChartTransLeft})
        *left = 151;
    for (int64_t* top : {&WInstrumentTop, &WMeasSpecEmisTop, &WMeasSpecEmisMonTop, &WMeasSpecReflTop,
                         &WMeasSpecTransTop, &WMeasChartEmisMonTop, &WMeasChartReflTop, &WMeasChartTransTop})
        *top = 40;
    InstrumentConnected = false;

    // A named space ignores the nine custom values.
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, gXYZtoRGB, ginvgamma);
    grgbname = "sRGB";
    gcompand = 1;

    SetMonitorSRGB();

    // Two separate new objects, so changing one reference cannot change the other.
    PR_RefSpecimen = std::make_shared<Specimen>();
    PR_RefSpecDefined = false;
    RelSpecimen = std::make_shared<Specimen>();
    RelSpecDefined = false;
}
