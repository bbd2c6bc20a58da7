#pragma once
// File > Import on the core side: the file is read once, its kind told from
// its text, and that kind's importer gives one result type whatever the format.
#include "collection/CollectionReadResult.h"
#include "formats/ImportRecognition.h"
#include "formats/TextImports.h"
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

// Why a file of this kind cannot be imported; empty when it has an importer.
std::string ImportRefusal(ImportKind kind);

// Runs the importer of `kind` (RecogniseImportFile of the text) under `conditions`.
CollectionImport ImportCollectionText(std::string_view text, ImportKind kind, const CollectionConditions& conditions);
// The same, recognising the kind from the text.
CollectionImport ImportCollectionText(std::string_view text, const CollectionConditions& conditions);
// Reads the file once and imports its text.
CollectionImport ImportCollectionFile(const std::string& path, const CollectionConditions& conditions);
// Reads the file once and runs the importer of `kind` on it, whatever its text says.
CollectionImport ImportCollectionFileAs(const std::string& path, ImportKind kind,
                                        const CollectionConditions& conditions);
// Reads the file once and runs `importer` on it.
CollectionImport ImportCollectionFileWith(const std::string& path, TextImporter importer,
                                          const CollectionConditions& conditions);
