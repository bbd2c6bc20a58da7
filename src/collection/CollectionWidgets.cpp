/*
 * Paints a pair of arrow buttons as one widget and turns a press into a signal; painting and hit
 * test each take the middle from the current height, so no state is kept.
 */
#include "collection/CollectionWidgets.h"

#include "ui/FormControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace CollectionWidgets {

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height(), mid = h / 2;
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(240, 240, 240));
    // The half-pixel inset centres the one-pixel outline on pixels, keeping it sharp under
    // antialiasing.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.drawLine(1, mid, w - 2, mid);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    const int cx = w / 2;
    // Arrow size is fixed: at height 20 this one spans y 3 to 7.
    p.drawPolygon(QPolygon({QPoint(cx - 3, mid - 3), QPoint(cx + 3, mid - 3), QPoint(cx, mid - 7)}));
    p.drawPolygon(QPolygon({QPoint(cx - 3, mid + 3), QPoint(cx + 3, mid + 3), QPoint(cx, mid + 7)}));
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    // Any button counts, on press; at height 17, y 8.4 gives Up and 8.5 Down.
    if (event->position().y() < height() / 2.0)
        emit Up();
    else
        emit Down();
}

void RegisterFormKinds()
{
    FormControls::RegisterKind(FormKind::UpDownArrows, [](const FormRow& r, QWidget* parent, QPoint origin) -> QWidget* {
        auto* a = FormControls::Make<UpDownArrows>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
        a->setFocusPolicy(Qt::NoFocus);
        return a;
    });
}

} // namespace CollectionWidgets
