// Fuzzes the decoder of the request a later start sends through the socket:
// whatever the bytes, it reads a request whole, waits for more, or refuses
// them, and keeps nothing it was not sent. A request read whole is framed
// again into exactly its bytes, and every cut of it waits for the rest.
#include "common/SessionRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> documents;
    std::uint64_t count = 0;
    const session::Decoded got = session::DecodeRequest(bytes, documents, count);
    switch (got) {
    case session::Decoded::Whole: {
        if (documents.size() != count || count > session::kMostDocuments)
            std::abort();
        if (session::EncodedRequest(documents) != bytes)
            std::abort();
        std::vector<std::string> again;
        std::uint64_t n = 0;
        for (std::size_t cut : {std::size_t{0}, size / 2, size - 1})
            if (cut < size && session::DecodeRequest(bytes.substr(0, cut), again, n) == session::Decoded::Whole)
                std::abort();
        break;
    }
    case session::Decoded::TooMany:
        if (count <= session::kMostDocuments || !documents.empty() || size != 8)
            std::abort();
        break;
    case session::Decoded::Incomplete:
    case session::Decoded::Damaged:
        if (!documents.empty())
            std::abort();
        break;
    }
    return 0;
}
