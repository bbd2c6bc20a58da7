/*
 * Picks the rows an export writes and lays their records out in metadata blocks. ExportedIndices
 * filters the rows through Exportable; AppendExportBlocks then walks such a list once, comparing
 * each index with the one before it. It decides only where blocks begin and end, and the callbacks
 * in ExportBlockWriters supply their text.
 */
#include "formats/TextExportWalk.h"

#include "formats/MetadataRun.h"
#include "formats/TextExport.h"

namespace {

bool Exportable(const TextExportCollection& collection, int64_t index)
{
    // The range test comes first so that the subscript below is valid; a row left at its default
    // index of -1 drops out here.
    if (index < 0 || index >= static_cast<int64_t>(collection.spec.size()))
        return false;
    const auto& s = collection.spec[static_cast<std::size_t>(index)];
    return s && s->Type >= 0 && s->Type <= 4;
}

} // namespace

std::vector<int64_t> ExportedIndices(const TextExportCollection& collection, bool all)
{
    std::vector<int64_t> indices;
    indices.reserve(collection.Rows.size());
    for (const TextExportRow& row : collection.Rows)
        if ((all || row.Selected) && Exportable(collection, row.Index))
            indices.push_back(row.Index);
    return indices;
}

std::string NothingToExportMessage(const TextExportCollection& collection, bool all)
{
    // A selection holding only rows that cannot be exported gets the second message, not the one
    // about selecting nothing.
    if (!all) {
        bool selected = false;
        for (const TextExportRow& row : collection.Rows)
            selected = selected || row.Selected;
        if (!selected)
            return "Nothing was exported: no specimen is selected.";
    }
    return "Nothing was exported: none of the specimens has a spectrum type that can be exported.";
}

void AppendExportHeader(std::string& out, const char* version, const std::string& description, int64_t sets)
{
    out += KeywordLine("Vantorel", version);
    if (!description.empty())
        out += QuotedKeywordLine("FILE_DESCRIPTOR", description);
    out += KeywordLine("NUMBER_OF_SETS", std::to_string(sets));
}

void AppendExportBlocks(std::string& out, const TextExportCollection& collection,
                        const std::vector<int64_t>& indices, const ExportBlockWriters& writers)
{
    int64_t previous = -1;
    int64_t first = -1;
    for (const int64_t index : indices) {
        // `previous` moves with every record, `first` only when a block opens, and Splits is asked
        // only when the metadata is unchanged. With indices 4, 5, 7 and new metadata at 7, records
        // 4 and 5 share a block, END_DATA closes it, and 7 opens the next.
        if (MetadataChanged(collection.spec, previous, index) || (writers.Splits && writers.Splits(first, index))) {
            if (first >= 0)
                out += "END_DATA\r\n";
            writers.OpenBlock(out, index);
            first = index;
        }
        writers.WriteRecord(out, index);
        previous = index;
    }
    out += "END_DATA\r\n";
}
