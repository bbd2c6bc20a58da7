#include "common/ShownText.h"

std::string_view ShownPart(std::string_view text, std::size_t chars)
{
    if (text.size() <= chars)
        return text;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == chars)
            return text.substr(0, i);
    }
    return text;
}
