#pragma once
// The shown part of a stored text as Qt text (common/ShownText.h).
#include "common/SharedText.h"
#include "common/ShownText.h"

#include <QString>

#include <string>
#include <string_view>

inline QString ShownText(std::string_view text, std::size_t chars = ShownChars)
{
    const std::string_view part = ShownPart(text, chars);
    return QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size()));
}

inline QString ShownText(const std::string& text, std::size_t chars = ShownChars)
{
    return ShownText(std::string_view(text), chars);
}

// A stored text object (a SharedText, a specimen's text field).
template <class Text>
    requires requires(const Text& t) { t.view(); }
inline QString ShownText(const Text& text, std::size_t chars = ShownChars)
{
    return ShownText(text.view(), chars);
}

inline QString ShownText(const QString& text, std::size_t chars = ShownChars)
{
    const auto n = static_cast<qsizetype>(chars);
    if (text.size() <= n)
        return text;
    // A pair of surrogates stays whole or goes together.
    return text.left(text.at(n - 1).isHighSurrogate() ? n - 1 : n);
}
