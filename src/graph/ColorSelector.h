#pragma once
// A framed colour swatch. The colour shown is RctColor's fill colour; the
// window that places the selector reacts to MouseDown by showing the colour
// picker and writing the result back into RctColor.
#include "common/Color.h"

#include <QWidget>

// A filled rectangle with a border, as the selector's two parts are drawn.
class ColorRectangle : public QWidget {
    Q_OBJECT
public:
    explicit ColorRectangle(QWidget* parent = nullptr);

    Color FillColor{255, 255, 255};
    Color BorderColor{0, 0, 0};
    int BorderThickness = 1;

    void SetFillColor(Color c);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ColorSelector : public QWidget {
    Q_OBJECT
public:
    explicit ColorSelector(QWidget* parent = nullptr);

    ColorRectangle* Rectangle1() const { return rectangle1_; }
    ColorRectangle* RctColor() const { return rctColor_; }

signals:
    // A press on the control, at (x, y) in its own pixels.
    void MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ColorRectangle* rectangle1_ = nullptr;
    ColorRectangle* rctColor_ = nullptr;
};
