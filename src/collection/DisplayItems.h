/*
 * A plain set of independent switches that all start as true, so a default-constructed value hides
 * nothing until a caller clears a switch. The names fall into four prefixes, Emis, Mon, Refl and
 * Trans, and a switch under one prefix has no effect here on its namesake under another.
 */
#pragma once
// The colour-value groups a collection shows, per spectrum type: all the
// colour-value rows read of the settings.

struct DisplayItems {
    bool ShowEmisSpectrum = true;
    bool ShowEmisCIEXYZ = true;
    bool ShowEmisCIELAB = true;
    bool ShowEmisCIELUV = true;
    bool ShowEmisCIECAM02 = true;
    bool ShowEmisDomPurity = true;
    bool ShowEmisCIEUCS = true;
    bool ShowEmisRGB = true;
    bool ShowEmisPhotometry = true;
    bool ShowEmisRendering = true;
    // The Mon run repeats the Emis one without a Rendering switch, so the two cannot be walked in
    // parallel to the end.
    bool ShowMonSpectrum = true;
    bool ShowMonCIEXYZ = true;
    bool ShowMonCIELAB = true;
    bool ShowMonCIELUV = true;
    bool ShowMonCIECAM02 = true;
    bool ShowMonDomPurity = true;
    bool ShowMonCIEUCS = true;
    bool ShowMonRGB = true;
    bool ShowMonPhotometry = true;
    bool ShowReflSpectrum = true;
    bool ShowReflCIEXYZ = true;
    bool ShowReflCIELAB = true;
    bool ShowReflCIELUV = true;
    bool ShowReflCIECAM02 = true;
    bool ShowReflDomPurity = true;
    bool ShowReflCIEUCS = true;
    bool ShowReflRGB = true;
    bool ShowReflIndices = true;
    bool ShowReflStatusV = true;
    bool ShowReflStatusISO1 = true;
    bool ShowReflStatusISO2 = true;
    bool ShowReflStatusA = true;
    bool ShowReflStatusE = true;
    bool ShowReflStatusI = true;
    bool ShowReflStatusT = true;
    bool ShowTransSpectrum = true;
    bool ShowTransCIEXYZ = true;
    bool ShowTransCIELAB = true;
    bool ShowTransCIELUV = true;
    bool ShowTransCIECAM02 = true;
    bool ShowTransDomPurity = true;
    bool ShowTransCIEUCS = true;
    bool ShowTransRGB = true;
    bool ShowTransIndices = true;
    bool ShowTransStatusV = true;
    bool ShowTransStatusA = true;
    bool ShowTransStatusM = true;
};
