#pragma once
// The keyword lines that open every block of the text exchange files: the
// block's first specimen described, then the collection's viewing
// conditions. Versions 3 and 5 write the same lines, except that version 5
// adds the instrument's serial number and the sample backing and leaves out
// the measurement source of emissive blocks.
#include "formats/TextExportInput.h"

#include <cstdint>
#include <string>

class Specimen;

// The spectrum type word of a block ("Emissive-light" ... "Transmissive"),
// the empty text for a type outside 0 to 4.
std::string SpectrumTypeWord(int64_t type);

// "2 degree", "10 degree", or the empty text for another observer code.
std::string ObserverWord(int64_t observer);

// The name written for the collection's illuminant: the standard short name
// for 0 to 29, the custom illuminant's name for 30, otherwise empty.
std::string IlluminantWord(const TextExportCollection& collection);

// Appends the metadata lines of a block of spectrum type `type` opened by
// `first` to `out`, every text value cleaned and quoted. `rgbChosen` is the RGB option the
// block's writers receive (an emissive-light block names its RGB space only
// then); `version` is 3 or 5. An empty AcquireDate is stamped with the time
// of writing.
void AppendMetadataLines(std::string& out, const TextExportCollection& collection, const Specimen& first,
                         int64_t type, bool rgbChosen, int version);
