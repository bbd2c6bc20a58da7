#pragma once
// The collection's text exports on the core side: the rows that take part,
// the settings the file states and the text. What an export refuses is found
// before any file is asked for; the larger exports then make their text as
// the file is written, so that a text several times the collection's size is
// never held whole.
#include "formats/Cgats17Export.h"
#include "formats/TextExchangeExport.h"
#include "formats/XRiteCgatsExport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CollectionSession;

enum class ExportKind { CGATS17, XRiteCGATS, DataOnly, SpreadsheetH, MeasureTool, InCamera, Vantorel5, Vantorel3 };

struct CollectionExportRequest {
    ExportKind Kind = ExportKind::CGATS17;
    // The rows that take part, in list order (every row, or the selected ones).
    std::vector<int64_t> Rows;
    Cgats17ExportOptions Cgats;
    XRiteExportOptions XRite;
    std::string Separator;   // SpreadsheetH: "," or TAB
    bool Relative = false;   // MeasureTool
    TextExportOptions Text;  // Vantorel5, Vantorel3
    // What the text exchange files state of the collection.
    TextExportConditions Conditions;
    std::string Today;       // "yyyy-MM-dd", the CGATS headers' date
    std::string TodayShort;  // "M/d/yyyy", the MeasureTool file's
};

struct CollectionExport {
    bool Ok = false;
    // Not Ok: what to say instead of asking for a file (empty: nothing).
    std::string Message;
    std::string Text;
    // Where set, the text is made by Write instead: into `text`, or, given
    // pieces, handed to them as it is made. False with `message` to say.
    std::function<bool(std::string& text, std::string& message, const TextPieces* pieces)> Write;
    std::string Extension = ".txt";
    // Said once the file is written.
    std::string AfterWrite;
};

// What the export refuses, or Ok with its Text or its Write; a Write reads
// the session and must run before the session changes or goes.
CollectionExport PlanCollectionExport(const CollectionSession& session, const CollectionExportRequest& request);

// The same with the whole text in Text.
CollectionExport BuildCollectionExport(const CollectionSession& session, const CollectionExportRequest& request);

// Writes a planned export's text to `path` as SaveExportText does, made as it
// is written where the export has a Write.
bool SaveCollectionExport(const std::string& path, const CollectionExport& out, std::string& message);
