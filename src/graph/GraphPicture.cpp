#include "graph/GraphPicture.h"

#include "app/QtPdf.h"
#include "graph/Graph2D.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

PdfPicture GraphPicture(Graph2D* g, int width)
{
    QImage image;
    if (g->OffscreenPictureExists && g->OffscreenPictureWidth > 0) {
        const int height = std::max(
            1, static_cast<int>(std::trunc(width * static_cast<double>(g->OffscreenPictureHeight) /
                                           static_cast<double>(g->OffscreenPictureWidth))));
        image = QImage(width, height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const bool printing = g->printing;
        g->printing = true;
        g->NeedsRedrawing = true;
        g->DrawGraph(p, width, height);
        g->printing = printing;
    } else {
        image = g->OffscreenPicture();
    }
    g->NeedsRedrawing = true;
    return ToPdfPicture(image);
}
