/*
 * Builds the footer sentence and breaks notes into lines. WrapNote measures with the font set on
 * the document, so the caller sets that first.
 */
#include "reports/ReportText.h"

#include "common/Pdf.h"
#include "formats/TextExport.h"

#include <cmath>

std::string ReportFooterText(const std::string& version)
{
    return "Colors are for visual orientation purposes only. Created with Vantorel " + version + ".";
}

std::vector<std::string> WrapNote(PdfDocument& pdf, const std::string& note, double room)
{
    const std::string flat = CleanText(note);
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t blank = flat.find(' ', start);
        const std::string word =
            flat.substr(start, blank == std::string::npos ? std::string::npos : blank - start) + " ";
        if (first || std::trunc(pdf.StringWidth(line)) <= room) {
            line += word;
        } else {
            lines.push_back(line);
            line = word;
        }
        first = false;
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    lines.push_back(line);
    return lines;
}
