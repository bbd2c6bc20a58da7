#pragma once
// The controls the collection window places besides the framework's own:
// the plotting, colour-patch and colour-swatch controls of the graph
// library, and the small arrow pair beside the line-width field.
#include "graph/ColorPatch.h"
#include "graph/ColorSelector.h"
#include "graph/Graph2D.h"

#include <QWidget>

namespace CollectionWidgets {

using Graph2D = ::Graph2D;
using ColorPatch = ::ColorPatch;
using ColorSelector = ::ColorSelector;

// Two small arrow buttons, up above down; takes no keyboard focus.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Lets the windows' forms make the arrow pair.
void RegisterFormKinds();

} // namespace CollectionWidgets
