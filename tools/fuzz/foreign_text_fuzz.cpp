// The importers no recognition reaches: the radiometer text and the
// line-per-value file (the first byte picks one, the rest is the file).
#include "FuzzSupport.h"
#include "formats/TextImports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TextImportResult result;
    if (data[0] & 1)
        ImportRadInstText(text, fuzz::Conditions(), result);
    else
        ImportLinePerValueText(text, fuzz::Conditions(), result);
    fuzz::CheckImported(result.Specimens, result.Message, text.size());
    return 0;
}
