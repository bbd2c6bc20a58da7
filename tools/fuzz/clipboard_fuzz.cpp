// The clipboard readers: every record of a paste, the first record alone,
// the custom-illuminant and reference slots, the Lighting window's light
// sources and the calculator's operands (the first byte picks one). A paste
// that is taken is written again and must read back as as many specimens.
#include "FuzzSupport.h"
#include "calculator/OperandPaste.h"
#include "collection/ClipboardRecord.h"
#include "lighting/LightSourcePaste.h"

#include "common/Array2D.h"

namespace {

const Array2D<double>& Monitor()
{
    static const Array2D<double> m = [] {
        Array2D<double> a(3, 3, 0.0);
        a(0, 0) = a(1, 1) = a(2, 2) = 0.01;
        return a;
    }();
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::Conditions();  // the tables
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string message;
    std::vector<std::shared_ptr<Specimen>> specimens;
    std::shared_ptr<Specimen> one;
    switch (data[0] % 6) {
    case 0:
        if (ClipboardRecord::ReadRecords(text, specimens, message)) {
            std::vector<std::shared_ptr<Specimen>> again;
            if (!ClipboardRecord::ReadRecords(ClipboardRecord::WriteRecords(specimens), again, message)
                || again.size() != specimens.size())
                std::abort();
        } else if (message.empty()) {
            std::abort();
        }
        break;
    case 1:
        if (!ClipboardRecord::ReadFirstRecord(text, one, message) && message.empty())
            std::abort();
        break;
    case 2:
    case 3:
        ClipboardRecord::ReadCustIllumRef(text, data[0] % 6 - 2, Monitor(), 1 / 2.4, 1, one, message);
        break;
    case 4: {
        const std::vector<double> illuminant(Specimen::kGridSize, 100.0);
        if (!ReadLightSources(text, illuminant, Monitor(), 1 / 2.4, 1, specimens, message) && message.empty())
            std::abort();
        break;
    }
    case 5:
        if (!OperandPaste::ReadOperands(text, (data[0] >> 3) % 3 == 0 ? -1 : 4, Monitor(), 1 / 2.4, 1, specimens,
                                        message)
            && message.empty())
            std::abort();
        break;
    }
    return 0;
}
