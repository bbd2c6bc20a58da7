#pragma once
// File > Import on the core side: the file is read once, its kind told from
// its text, and that kind's importer gives one result type whatever the format.
#include "collection/CollectionSession.h"
#include "formats/ImportRecognition.h"
#include "specimen/CollectionConditions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What reading a text file for import gave, whatever its importer.
struct CollectionImport : CollectionRead {
    ImportKind Kind = ImportKind::None;
    // Why nothing or not all could be read; empty after a whole file.
    std::string Message;
    // True when the file was refused before any importer ran (unreadable,
    // an unknown or an old kind): Message says why.
    bool Refused = false;
};

inline constexpr const char* kUnknownImportFormat = "Unknown import file format";
inline constexpr const char* kOldTextFormat = "Version 1.0 and 2.0 text files cannot be imported.";

// Reads the file once, recognises its kind and runs that kind's importer
// under `conditions`.
CollectionImport ImportCollectionFile(const std::string& path, const CollectionConditions& conditions);
// The same on text already read.
CollectionImport ImportCollectionText(std::string_view text, const CollectionConditions& conditions);
