#pragma once
// Paints one specimen's colour, or a reference and a test side by side, as
// the display shows them (see ColorPatchColors).
#include "common/Array2D.h"
#include "common/Color.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class Specimen;

class ColorPatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorPatch(QWidget* parent = nullptr);

    std::shared_ptr<Specimen> RefSpecimen;
    std::shared_ptr<Specimen> TestSpecimen;
    int64_t NumColorsToShow = 0; // 1: the reference alone; 2: both; else nothing
    bool NeedsRedrawing = false;
    bool ShowIdentifiers = true;

    QWidget* Canvas1() const { return canvas_; }

    virtual void Event_Paint(QPainter& g);
    virtual void DrawPatches(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The application's monitor space; its start values when there is no application.
    void MonitorSpace(std::vector<double>& white, Array2D<double>& matrix, double& invGamma,
                      int64_t& compand) const;

    QWidget* canvas_ = nullptr;
};
