/*
 * Strips known extensions from a display name by a search that lowers the text's letters but not
 * the pattern's, so the patterns must be lower case.
 */
#include "app/DocumentName.h"

#include <cctype>
#include <string_view>

namespace {

std::size_t FindIgnoringCase(const std::string& text, std::string_view what)
{
    if (what.size() > text.size())
        return std::string::npos;
    for (std::size_t i = 0; i + what.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < what.size() && same; ++j)
            same = std::tolower(static_cast<unsigned char>(text[i + j])) == what[j];
        if (same)
            return i;
    }
    return std::string::npos;
}

} // namespace

std::string RemoveDocumentExtensions(std::string displayName)
{
    // One occurrence goes per extension: "Lamp.VT3.vtc" becomes "Lamp", but "a.vtl.vtl" becomes
    // "a.vtl".
    for (std::string_view ext : {".vantorel", ".vt3", ".vtc", ".vtl"})
        if (std::size_t at = FindIgnoringCase(displayName, ext); at != std::string::npos)
            displayName.erase(at, ext.size());
    return displayName;
}
