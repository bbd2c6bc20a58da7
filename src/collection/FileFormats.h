#pragma once
// The one table of the file formats a collection is kept in or exported to:
// the binary collection documents of every generation and the exports of the
// Export dialog. File types, Save As, the close prompt, window titles and the
// export command all read it; imports are recognised by their first line
// instead.
#include "collection/CollectionDocument.h"

#include <string>
#include <string_view>
#include <vector>

enum class FileFormatKind {
    Document,  // a binary collection document
    Export,    // a text file written by the Export dialog
};

// Reads a whole document of any version (the version in the file decides).
using DocumentReader = bool (*)(const std::string& path, CollectionDocument& result, std::string& error,
                                const CollectionReadOptions& options);
// Writes a document of the format's version through a temporary file.
using DocumentWriter = bool (*)(const std::string& path, int version,
                                const std::vector<std::shared_ptr<Specimen>>& specimens,
                                const CollectionSettings& settings, std::string& error,
                                std::vector<std::string>* warnings);

struct FileFormat {
    const char* Name;        // the file type's name, or the Export dialog's row
    const char* Extensions;  // each with its point, ";" between
    const char* MacType;     // classic type and creator codes, kept as data
    const char* MacCreator;
    FileFormatKind Kind;
    // Documents: the version written (0: read only). Exports: the version of
    // our own text exchange file (3 or 5), 0 for foreign formats.
    int Version;
    bool SaveAs;             // offered by Save As
    DocumentReader Read;     // documents only
    DocumentWriter Write;    // documents that are written
    const char* Writer;      // exports: the collection window's export operation
};

// Documents first, in the order their file types are registered ("Vantorel 3",
// "Vantorel 2", "Vantorel 1", "Vantorel"), then the exports in the Export
// dialog's order.
const std::vector<FileFormat>& FileFormats();
// The format of that kind and name, compared without regard to case; null
// for none ("Vantorel 3" is both a document and an export).
const FileFormat* FindFileFormat(FileFormatKind kind, std::string_view name);
// The current document format: File Save and the close prompt write it.
const FileFormat& CurrentDocumentFormat();
// The document format Save As writes for a file name, by its extension (the
// last full stop decides); null when no written document format has it.
const FileFormat* SaveAsFormatForFileName(std::string_view fileName);
// The first extension of a format, with its point.
std::string FirstExtension(const FileFormat& format);

// A document file's display name as a window title: the first occurrence of
// each document extension removed (compared without regard to case), the
// current generation's first, then the others in table order.
std::string RemoveDocumentExtensions(std::string displayName);
