#include "graph/GraphPicture.h"

#include "app/QtPdf.h"
#include "graph/Graph2D.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

PdfPicture GraphPicture(Graph2D* g)
{
    if (g->NeedsRedrawing || g->OffscreenPicture().isNull()) {
        // Draws the picture as a paint would, onto a scratch surface.
        QImage scratch(std::max(1, g->width()), std::max(1, g->height()), QImage::Format_ARGB32);
        QPainter p(&scratch);
        g->DrawGraph(p, scratch.width(), scratch.height());
    }
    return ToPdfPicture(g->OffscreenPicture());
}
