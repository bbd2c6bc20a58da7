/*
 * Holds the format table and the lookups over it. Each row is built by Document or Export, which
 * fill in the fields their kind shares, and the lookups scan the rows in order and return the
 * first match. They hand out pointers and references into that one static table, so callers need
 * not free them and may compare rows by address.
 */
#include "collection/FileFormats.h"

#include "collection/ViewConditions.h"
#include "common/TextCompare.h"

#include <cctype>

namespace {

bool ReadDocument(const std::string& path, CollectionDocument& result, std::string& error,
                  const CollectionReadOptions& options)
{
    return ReadCollectionDocumentFile(path, result, error, options);
}

bool WriteDocument(const std::string& path, int version, const std::vector<std::shared_ptr<Specimen>>& specimens,
                   const CollectionSettings& settings, std::string& error, std::vector<std::string>* warnings)
{
    return SaveCollectionDocument(path, version, specimens, settings, error, warnings);
}

FileFormat Document(const char* name, const char* extension, int version, bool saveAs)
{
    // Version 0 means read only: the row gets a reader but a null Write, which callers must test
    // before calling through it.
    return {name, extension, "VtLb", "????", FileFormatKind::Document, version, saveAs, &ReadDocument,
            version != 0 ? &WriteDocument : nullptr, nullptr};
}

FileFormat Export(const char* name, const char* extension, int version, const char* writer)
{
    return {name, extension, "TEXT", "????", FileFormatKind::Export, version, false, nullptr, nullptr, writer};
}

std::size_t FindIgnoringCase(const std::string& text, std::string_view what)
{
    // An empty text would match at position 0, so it is reported as not found.
    if (what.empty() || what.size() > text.size())
        return std::string::npos;
    for (std::size_t i = 0; i + what.size() <= text.size(); ++i)
        if (EqualsIgnoringCase(std::string_view(text).substr(i, what.size()), what))
            return i;
    return std::string::npos;
}

} // namespace

const std::vector<FileFormat>& FileFormats()
{
    // Built on the first call and never changed afterwards, which keeps the addresses of its rows
    // valid. Row order is part of the behaviour, as the first match wins.
    static const std::vector<FileFormat> formats = {
        // Versions 3, 31 and 32 are read; Save As writes 32.
        Document("Vantorel 3", ".vt3", kCollectionVersion3, true),
        Document("Vantorel 2", ".vtc", kCollectionVersion2, true),
        // Read only.
        Document("Vantorel 1", ".vtl", 0, false),
        // Versions 5, 50 and 51 are read; 50 is written.
        Document("Vantorel", ".vantorel", kCollectionVersionCurrent, true),

        Export("Vantorel 5", ".txt", 5, "ExportVantorel5"),
        Export("Vantorel 3", ".txt", 3, "ExportVantorel3"),
        Export("MeasureTool", ".txt", 0, "ExportMeasureTool"),
        Export("X-Rite CGATS", ".txt", 0, "ExportXRiteCGATS"),
        Export("CGATS.17 ASCII", ".txt", 0, "ExportCGATS17_ASCII"),
        Export("Spreadsheet (Horiz.) comma", ".csv", 0, "ExportSpreadsheetH"),
        Export("Spreadsheet (Horiz.) tab", ".tsv", 0, "ExportSpreadsheetH"),
        Export("Data only", ".txt", 0, "ExportDataOnly"),
        Export("InCamera Illuminant", ".txt", 0, "ExportInCamera"),
    };
    return formats;
}

const FileFormat* FindFileFormat(FileFormatKind kind, std::string_view name)
{
    for (const FileFormat& f : FileFormats())
        if (f.Kind == kind && EqualsIgnoringCase(f.Name, name))
            return &f;
    return nullptr;
}

const FileFormat& CurrentDocumentFormat()
{
    // Found by the version it writes, so the row carrying kCollectionVersionCurrent decides what
    // File Save produces; the first row is only a fallback.
    for (const FileFormat& f : FileFormats())
        if (f.Kind == FileFormatKind::Document && f.Version == kCollectionVersionCurrent)
            return f;
    return FileFormats().front();
}

std::string FirstExtension(const FileFormat& format)
{
    const std::string_view all = format.Extensions;
    // Without a ";" find gives npos and substr takes the whole text.
    return std::string(all.substr(0, all.find(';')));
}

const FileFormat* SaveAsFormatForFileName(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return nullptr;
    const std::string_view ext = fileName.substr(dot);
    // ".vtl" is in the table but has neither SaveAs nor a writer, so such a name gives null just
    // as an unknown extension does.
    for (const FileFormat& f : FileFormats())
        if (f.Kind == FileFormatKind::Document && f.SaveAs && f.Write && EqualsIgnoringCase(FirstExtension(f), ext))
            return &f;
    return nullptr;
}

std::string RemoveDocumentExtensions(std::string displayName)
{
    std::vector<std::string> order = {FirstExtension(CurrentDocumentFormat())};
    // The address comparison leaves out the current format, already first in the list, so its
    // extension is not removed twice.
    for (const FileFormat& f : FileFormats())
        if (f.Kind == FileFormatKind::Document && &f != &CurrentDocumentFormat())
            order.push_back(FirstExtension(f));
    // Each extension is cut from what the previous cut left, and anywhere in the name, not just at
    // its end: "Plot.vtc.vantorel" becomes "Plot", and "Plot.vtc copy" becomes "Plot copy".
    for (const std::string& ext : order)
        if (std::size_t at = FindIgnoringCase(displayName, ext); at != std::string::npos)
            displayName.erase(at, ext.size());
    return displayName;
}
