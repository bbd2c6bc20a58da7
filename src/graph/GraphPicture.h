#pragma once
// A graph's picture for a PDF document.
#include "common/Pdf.h"

class Graph2D;

// The graph's picture `width` pixels across, drawn anew at that size (its
// offscreen picture shrunk to it) so its texts stay sharp on the page; the
// graph is marked for drawing anew on screen. A graph without an offscreen
// picture gives what it shows.
PdfPicture GraphPicture(Graph2D* g, int width);
