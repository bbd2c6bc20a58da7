#pragma once
// The walk both text exchange exports make: the exported rows in list
// order, the file's opening lines, and the cutting of the rows into blocks,
// each opened by its metadata and closed by END_DATA.
#include "formats/TextExportInput.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The spec indices of the rows an export writes, in list order: every row,
// or only the selected ones, whose index names a specimen of type 0 to 4.
// Other rows are neither counted nor written.
std::vector<int64_t> ExportedIndices(const TextExportCollection& collection, bool all);

// Why ExportedIndices came out empty, for the user.
std::string NothingToExportMessage(const TextExportCollection& collection, bool all);

// "Vantorel" TAB version, the FILE_DESCRIPTOR line when the note is not
// empty, and NUMBER_OF_SETS.
void AppendExportHeader(std::string& out, const char* version, const std::string& description, int64_t sets);

struct ExportBlockWriters {
    // The metadata lines and the data-format declaration of a block opened by spec[index].
    std::function<void(std::string& out, int64_t index)> OpenBlock;
    // The record of spec[index].
    std::function<void(std::string& out, int64_t index)> WriteRecord;
    // A further reason than changed metadata to open a block at spec[index]
    // in the block opened by spec[first]; may be empty.
    std::function<bool(int64_t first, int64_t index)> Splits;
};

// Cuts the indices into blocks where MetadataChanged (or Splits) says so and
// writes them, END_DATA after each; a lone END_DATA when there are none.
void AppendExportBlocks(std::string& out, const TextExportCollection& collection,
                        const std::vector<int64_t>& indices, const ExportBlockWriters& writers);
