#pragma once
// What the PDF reports (the specimen report, the TM-30 report) share: the
// footer line, the message of a report that could not be written, and the
// wrapping of a free-text note.
#include <string>
#include <vector>

class PdfDocument;

// "Colors are for visual orientation purposes only. Created with Vantorel "
// + version + ".".
std::string ReportFooterText(const std::string& version);

inline constexpr const char* kUnableToWriteReport = "** Error ** Unable to write the report file.";
inline constexpr const char* kUnableToCreateReport = "** Error ** Unable to create the report.";
inline constexpr const char* kReportMemoryMessage = "** Error ** There is not enough memory to create the report.";
inline constexpr const char* kNoSpecimenForReport = "No specimen is selected. Select the specimens to report first.";

// The lines of a note wrapped at its blanks, measured in the document's
// current font: a line ends before a word once the line's own width,
// truncated to whole points, exceeds `room`, so the word that made it too wide
// stays on it. Every word is followed by one blank, also the last; two
// blanks in a row leave an empty word. A TAB, CR or LF counts as a blank, so
// a line never breaks inside the document's single-line text.
std::vector<std::string> WrapNote(PdfDocument& pdf, const std::string& note, double room);
