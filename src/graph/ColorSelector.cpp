/*
 * Draws a swatch from two nested rectangles, a grey frame and the colour inside it, and reports
 * presses on it through MouseDown. The rectangles let the mouse through, so the selector itself
 * receives each press.
 */
#include "graph/ColorSelector.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ColorRectangle::ColorRectangle(QWidget* parent) : QWidget(parent)
{
    // Clicks go to the selector that holds the rectangle.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ColorRectangle::SetFillColor(Color c)
{
    // Writing FillColor directly changes the value without asking for a repaint.
    FillColor = c;
    update();
}

void ColorRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(BorderColor.r, BorderColor.g, BorderColor.b));
    // A negative thickness would push the fill outside the widget, so it counts as no border. At
    // 1, a 34 by 14 rectangle keeps a 32 by 12 fill.
    const int b = std::max(0, BorderThickness);
    p.fillRect(rect().adjusted(b, b, -b, -b), QColor(FillColor.r, FillColor.g, FillColor.b));
}

ColorSelector::ColorSelector(QWidget* parent) : QWidget(parent)
{
    resize(40, 20);
    rectangle1_ = new ColorRectangle(this);
    rectangle1_->setGeometry(0, 0, 40, 20);
    rectangle1_->FillColor = Color(204, 204, 204);
    rctColor_ = new ColorRectangle(rectangle1_);
    rctColor_->setGeometry(3, 3, 34, 14);
    rctColor_->FillColor = Color(255, 255, 255);
}

void ColorSelector::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    emit MouseDown(static_cast<int>(pos.x()), static_cast<int>(pos.y()));
    // Accepting the press keeps it from going on to the parent widget.
    event->accept();
}
