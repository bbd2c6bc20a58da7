/*
 * Splits the text at TABs in one pass and gives up at the first bad field, so the caller gets a
 * full list or an empty one.
 */
#include "collection/DragRowText.h"

bool ParseDragRowText(std::string_view text, std::vector<int64_t>& indices)
{
    indices.clear();
    if (text.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = text.find('\t', start);
        const std::string_view field = text.substr(start, tab == std::string_view::npos ? text.npos : tab - start);
        // Eighteen digits stay below 10^18, so the sum cannot overflow int64_t. A trailing TAB
        // leaves an empty last field and is refused.
        if (field.empty() || field.size() > 18) {
            indices.clear();
            return false;
        }
        int64_t value = 0;
        for (char c : field) {
            if (c < '0' || c > '9') {
                indices.clear();
                return false;
            }
            value = value * 10 + (c - '0');
        }
        indices.push_back(value);
        if (tab == std::string_view::npos)
            return true;
        start = tab + 1;
    }
}
