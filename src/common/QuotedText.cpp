/*
 * Replaces characters one for one, so CleanText returns as many bytes as it is given and Quoted
 * two more, for the quotes it puts around them.
 */
#include "common/QuotedText.h"

std::string CleanText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

std::string Quoted(std::string_view text, QuotedTabs tabs)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '\r' || c == '\n' || (c == '\t' && tabs == QuotedTabs::Blank))
            out += ' ';
        else if (c == '"')
            out += '\'';
        else
            out += c;
    }
    out += '"';
    return out;
}
