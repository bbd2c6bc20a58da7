/*
 * Sets a monitor profile to sRGB; MonGamma is the reciprocal of the MonInvGamma that
 * CreateXYZtoRGBMatrix gives, so that call has to come first.
 */
#include "colour/MonitorProfile.h"

#include "colour/RgbSpaces.h"

void MonitorProfile::SetMonitorSRGB()
{
    MonRGBName = "sRGB";
    if (MonXYZtoRGB.rows() != 3 || MonXYZtoRGB.cols() != 3)
        MonXYZtoRGB.resize(3, 3);
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, MonXYZtoRGB, MonInvGamma);
    MonGamma = 1.0 / MonInvGamma;
    MonCompand = 1;
    MonPrimaries = {0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06};
    MonWhite = {95.047, 100, 108.883};
}
