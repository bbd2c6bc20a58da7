#include "lighting/LightSourcePaste.h"

#include "collection/ClipboardRecord.h"
#include "colour/ColorModule.h"
#include "common/FreedMemory.h"
#include "specimen/Specimen.h"

#include <exception>

namespace {

// Absolute CIE 1931 2° values in place of those of the record's own observer.
void Put1931Values(Specimen& s)
{
    double X = 0, Y = 0, Z = 0;
    const Spectrum1nm::Values grid = s.Data1nm.Read();
    ColorModule::SpectrumToXYZIllumAbs(grid, 0, X, Y, Z);
    s.Xt = X;
    s.Yt = Y;
    s.Zt = Z;
    ColorModule::XYZtoxyuv(X, Y, Z, s.Derived().xc, s.Derived().yc, s.Derived().uprime, s.Derived().vprime);
}

} // namespace

bool ReadLightSources(std::string_view text, const std::vector<double>& illuminant,
                      const Array2D<double>& monXYZtoRGB, double monInvGamma, int64_t monCompand,
                      std::vector<std::shared_ptr<Specimen>>& sources, std::string& message,
                      const SpecimenMemory::PasteKeeper& keeper)
{
    std::vector<std::shared_ptr<Specimen>> records;
    if (!ClipboardRecord::ReadRecords(text, records, message, keeper))
        return false;
    std::vector<std::shared_ptr<Specimen>> lights;
    try {
        for (const auto& s : records) {
            s->ComputeColorimetry(s->observer, illuminant, false, nullptr, false, nullptr, s->CIECAM02La,
                                  s->CIECAM02ccoef, s->CIECAM02Nc, s->CIECAM02F, monXYZtoRGB, monInvGamma,
                                  monCompand);
            if (s->Type != SpectrumType::Light)
                continue;
            // The light metrics are already the 2° ones; the values shown beside them follow.
            Put1931Values(*s);
            lights.push_back(s);
        }
    } catch (const std::exception& e) {
        message = std::string("** Error ** The pasted text could not be computed. ") + e.what();
        // What the records took goes back to the system, not only to the heap.
        std::vector<std::shared_ptr<Specimen>>().swap(lights);
        std::vector<std::shared_ptr<Specimen>>().swap(records);
        ReturnFreedMemory();
        return false;
    }
    sources = std::move(lights);
    return true;
}
