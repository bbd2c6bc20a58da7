#pragma once
// Paints one specimen's colour, or a reference and a test side by side, as
// the display shows them (see ColorPatchColors).
#include "common/Array2D.h"
#include "common/Color.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class Specimen;
struct MonitorProfile;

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

    // Where every patch finds the monitor space it paints in: the
    // application's, set at start-up. Unset, or answering null, the patches
    // paint in sRGB's start values.
    static void SetMonitorProfile(std::function<const MonitorProfile*()> current);

    virtual void Event_Paint(QPainter& g);
    virtual void DrawPatches(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The monitor space set above; its start values when there is none.
    void MonitorSpace(std::vector<double>& white, Array2D<double>& matrix, double& invGamma,
                      int64_t& compand) const;

    QWidget* canvas_ = nullptr;
};
