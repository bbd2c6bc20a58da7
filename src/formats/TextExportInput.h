#pragma once
// What the text exchange exports read of a collection and of the Export
// dialog: plain values, so the exports run without a window and the window
// only gathers them.
#include "specimen/Specimen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One row of the collection's specimen list, in the order the list shows.
struct TextExportRow {
    int64_t Index = -1;     // the row's index into spec
    bool Selected = false;
};

struct TextExportCollection {
    std::vector<std::shared_ptr<Specimen>> spec;
    std::vector<TextExportRow> Rows;
    std::string Description;          // the collection note
    int64_t observerindex = 0;        // 0 CIE 1931 2°, 1 CIE 1964 10°
    int64_t illuminantindex = 4;      // 0..29 the standard illuminants, 30 the custom one
    std::string CustomIlluminantName; // Id1 of the custom-illuminant specimen
    std::string RGBspace = "sRGB";
    bool RelCalculate = false;
    bool DrawWithOriginalData = false;
    int64_t LightUnits = 0;           // 0 photometric, 1 radiometric
};

// The Export dialog's choices, named by their controls.
struct TextExportOptions {
    bool All = true;  // RdoAll; false exports the selected rows only
    bool Spectrum = false;
    bool XYZ = false;
    bool xyY = false;
    bool SpectralSum = false;
    bool Lab = false;
    bool LCHab = false;
    bool LabCh = false;
    bool Luv = false;
    bool LChuv = false;
    bool LuvChs = false;
    bool JCh = false;
    bool Jab = false;
    bool JChab = false;
    bool uv = false;
    bool nmpe = false;
    bool RGB = false;
    bool ICCT = false;
    bool Indices = false;
    bool RI = false;
    bool StatusV = false;
    bool StatusA = false;
    bool StatusE = false;
    bool StatusI = false;
    bool StatusM = false;
    bool StatusT = false;
};
