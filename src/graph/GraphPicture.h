#pragma once
// A graph's picture for a PDF document.
#include "common/Pdf.h"

class Graph2D;

// The graph's offscreen picture as it stands, drawn first when it is due.
PdfPicture GraphPicture(Graph2D* g);
