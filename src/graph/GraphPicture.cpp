#include "graph/GraphPicture.h"

#include "graph/Graph2D.h"
#include "ui/QtPdf.h"

#include <QImage>

#include <algorithm>
#include <cmath>

PdfPicture GraphPicture(Graph2D* g, int width)
{
    if (g->OffscreenPictureExists && g->OffscreenPictureWidth > 0) {
        const int height = std::max(
            1, static_cast<int>(std::trunc(width * static_cast<double>(g->OffscreenPictureHeight) /
                                           static_cast<double>(g->OffscreenPictureWidth))));
        // Drawn at the size it is placed at, not at the page resolution and
        // then shrunk; one picture serves page after page. Opaque: painting
        // on a picture with a separate alpha costs a conversion per shape.
        static QImage picture;
        if (picture.width() != width || picture.height() != height)
            picture = QImage(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        g->RenderPicture(picture);
        g->NeedsRedrawing = true;
        return ToPdfPicture(picture);
    }
    g->NeedsRedrawing = true;
    return ToPdfPicture(g->OffscreenPicture());
}
