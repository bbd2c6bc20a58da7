#pragma once
// The ANSI/IES TM-30-20 colour rendition report: one US Letter page per
// light source with the title, the source's identification and the date, the
// Lighting window's six graphs as pictures, its chromaticity, its CIE 13.3
// indices in a framed box, its note and a footer. Nothing is computed: the
// numbers come from the source's record, the pictures from the graphs.
#include "common/Pdf.h"

#include <string>
#include <vector>

class Specimen;

// The graph pictures in the order GraphSource, GraphCV, GraphLCS, GraphLHS,
// GraphLCF, GraphCSF.
struct TM30ReportGraphs {
    PdfPicture Pictures[6];
};

// The note's lines as they fill the 216-point column from x = 108: a line
// ends once it is wider than the column, before the next word.
std::vector<std::string> TM30NoteLines(PdfDocument& pdf, const std::string& note);

// Draws the report of one source from the current page on; a note too long
// for the space above the footer continues on following pages. A source
// without colour rendering gets neither indices nor graphs, and the Lighting
// window's sentence where the colour vector graphic would stand.
void DrawTM30ReportPage(PdfDocument& pdf, const Specimen& s, const TM30ReportGraphs& graphs,
                        const std::string& date, const std::string& version);
