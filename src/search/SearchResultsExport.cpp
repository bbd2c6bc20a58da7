/*
 * Builds the whole export as one string in memory and then hands it to the shared text saver, so
 * the layout can be had without touching the disk. References and groups are paired by index, and
 * WriteSearchResults rewords the saver's failure message for a search.
 */
#include "search/SearchResultsExport.h"

#include "formats/TextExport.h"
#include "search/SearchDisplay.h"
#include "specimen/Specimen.h"

namespace {

// A null specimen gives an empty name, so its line is still written.
std::string IdOf(const std::shared_ptr<Specimen>& s) { return s ? CleanText(s->Id1) : std::string(); }

} // namespace

std::string SearchResultsText(const std::vector<std::shared_ptr<Specimen>>& references,
                              const std::vector<SearchResultGroup>& matches, double tolerance)
{
    std::string out;
    out.append("Vantorel 5 Search Results").append(kCRLF);
    out.append(kCRLF);
    out.append("Search Tolerance\t").append(NumberText(tolerance)).append(kCRLF);
    for (std::size_t i = 0; i < references.size(); ++i) {
        out.append(kCRLF);
        out.append(IdOf(references[i])).append(kCRLF);
        // With three references and two groups, the third reference gets null here and prints "No
        // matches found".
        const SearchResultGroup* group = i < matches.size() ? &matches[i] : nullptr;
        if (group && !group->Empty()) {
            for (std::size_t j = 0; j < group->Count(); ++j) {
                out.append("\t").append(IdOf(group->Specimens[j]));
                // Count() follows Specimens; a shorter title or metric array leaves an empty
                // field, keeping the columns in place.
                out.append("\t").append(j < group->CollectionName.size() ? CleanText(group->CollectionName[j]) : "");
                out.append("\t").append(j < group->Metric1.size() ? NumberText(group->Metric1[j]) : "");
                out.append(kCRLF);
            }
        } else {
            out.append("\tNo matches found");
        }
        // Ends the "No matches found" line, or closes a block of matches with an empty line.
        out.append(kCRLF);
    }
    return out;
}

bool WriteSearchResults(const std::string& path, const std::vector<std::shared_ptr<Specimen>>& references,
                        const std::vector<SearchResultGroup>& matches, double tolerance, std::string& message)
{
    if (SaveExportText(path, SearchResultsText(references, matches, tolerance), message))
        return true;
    // The shared helper's first line names exports in general; its second says what failed.
    const std::size_t newline = message.find('\n');
    // The kept tail begins with the line feed itself: "A\nB" becomes the search message plus
    // "\nB", while a one-line message is replaced whole.
    message = std::string(kSearchExportOpenMessage) + (newline == std::string::npos ? "" : message.substr(newline));
    return false;
}
