#pragma once
// Long texts for the fields that show their start and a mark.
#include <QString>

#include <cstddef>
#include <string>

// At least `chars` characters of `piece` over and over.
inline std::string RepeatedToLength(const std::string& piece, std::size_t chars)
{
    const auto each = static_cast<std::size_t>(QString::fromStdString(piece).size());
    std::string text;
    for (std::size_t n = 0; n < chars; n += each)
        text += piece;
    return text;
}
