#pragma once
// The collection's text exports on the core side: the rows that take part,
// the settings the file states and the whole text, made before any file is
// asked for, so a refusal comes first and a write never starts on a partial
// text.
#include "formats/Cgats17Export.h"
#include "formats/TextExchangeExport.h"
#include "formats/XRiteCgatsExport.h"

#include <cstdint>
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
    std::string Extension = ".txt";
    // Said once the file is written.
    std::string AfterWrite;
};

CollectionExport BuildCollectionExport(const CollectionSession& session, const CollectionExportRequest& request);
