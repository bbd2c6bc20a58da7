#pragma once
// The "Preferences" window: six pages of controls over the application
// settings, filled when the window opens and read back when it closes.
#include "collection/CollectionWidgets.h"
#include "colour/MonitorProfile.h"
#include "graph/ColorSelector.h"
#include "preferences/PreferencesControls.h"
#include "ui/AppWindow.h"
#include "ui/FocusWatcher.h"
#include "ui/FormControls.h"

struct PrefBinding;

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include <stdexcept>
#include <string>

// A row of segments of which one is selected; Pressed(i) on a click.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    void AddSegment(const QString& title, int width, bool selected);
    void SizeToFit();
    int SelectedIndex() const;
    int SegmentCount() const;

signals:
    void Pressed(int index);

private:
    QButtonGroup* group_;
    int width_ = 0;
};

class WinPreferences : public AppWindow {
    Q_OBJECT
public:
    // The one open window, constructed (and filled) when there is none.
    static WinPreferences* Instance();
    // The open window, without constructing one.
    static WinPreferences* Existing();

    // One accessor per control, named after it, checking its kind.
#define PREF_ACCESSOR(Type, Name) \
    Type* Name() const { return Control<Type>(#Name); }
    PREFERENCES_CONTROLS(PREF_ACCESSOR)
#undef PREF_ACCESSOR

    // Whether the open event ran to its end: a close after an opening that
    // stopped early moves nothing back and saves nothing.
    bool OpenComplete() const { return openComplete_; }

    // Page switching.
    void SegmentedControl1_Action(int index);

    // Collection page: spectral graph.
    void PopCollYAxisScaling_Change();
    void RdoCollScale1_Action();
    void RdoCollScale100_Action();
    void FldCollLogScaleMin_LostFocus();
    void ChkCollShowGrid_Action();
    void ChkDataDisplay_Action();
    void PopCollEmisLightScale_Change();
    void RdoCollLineSpecimen_Action();
    void RdoCollLine_Action();
    void FldCollLineWidth_TextChange();
    void UpDownArrows4_Up();
    void UpDownArrows4_Down();
    bool CSelCollGrid_MouseDown();
    bool CSelCollLine_MouseDown();
    bool CSelCollBackground_MouseDown();
    // Collection page: viewing conditions, RGB space and units.
    void PopDefIllum_Change();
    void PopDefObs_Change();
    void ChkLinkRGBToIlluminant_Action();
    void SldCollLa_ValueChanged();
    void FldCIECAM02La_LostFocus();
    void PopCollLightUnits_Change();
    void PopCollMonitorUnits_Change();
    void PopCollViewCond_Change();
    // Collection page: items to display ("All" and "None" of each tab).
    void SetTabChecks(int tab, bool ticked);
    // Handlers the open event relies on.
    void PopRGBMonitor_Change();
    void ChkPDFReportLogoImage_Action();
    void SldSearchTolerance_ValueChanged();
    void SldDiffLa_ValueChanged();
    void PopDiffViewCond_Change();
    void ChkDiffShowGrid_Action();
    void FldDiffLineWidth_TextChange();

    // Difference page.
    void PopPFMetric_Change();
    void FldThreshold_LostFocus(QLineEdit* field); // the 46 FldThreshd..._LostFocus
    void FldZone_LostFocus(int k);                 // FldZone0_LostFocus to FldZone3_LostFocus
    bool CSelDiffChartSurround_MouseDown();
    bool CSelDiffGrid_MouseDown();
    bool CSelDiffAxesColor_MouseDown();
    bool CSelDiffBackground_MouseDown();
    bool CSelDiffLine_MouseDown();
    void UpDownArrows2_Up();
    void UpDownArrows2_Down();
    void PopDiffObserver_Change();
    void PopDiffIlluminant_Change();
    void FldDiffCIECAM02La_LostFocus();
    void FldWeight_LostFocus(QLineEdit* field); // the eight weighting-factor fields
    // Search page.
    void FldSearchLineWidth_TextChange();
    void UpDownArrows3_Up();
    void UpDownArrows3_Down();
    void ChkSearchShowGrid_Action();
    bool CSelSearchSpecBackgroundColor_MouseDown();
    bool CSelSearchSpecGridColor_MouseDown();
    bool CSelSearchGraphLineColor_MouseDown();
    // Graph 2D page.
    void PopHAxis_Change();
    void PopVAxis_Change();
    void PopLocus_Change();
    void ChkGraph2DShowGrid_Action();
    void ChkShowLocus_Action();
    void ChkConnect_Action();
    void ChkJoin_Action();
    void ChkArrowHeads_Action();
    void RdoMarker_Action();
    void RdoSpecimen1_Action();
    void FldGraphWhole_LostFocus(QLineEdit* field); // the five width fields and the marker size
    void GraphArrow(QLineEdit* field, bool up);     // the six pairs of arrows
    // Miscellaneous and Reports pages.
    void FldMonitor_LostFocus(QLineEdit* field); // the eight chromaticity fields and FldGamma
    void FldLightThreshold_LostFocus();
    void BtnOpenLogoFile_Action();
    // Loads the Photo Research white reference from a collection document's first specimen.
    void BtnOpenPRxxxRef_Action();

    // Empties the RGB-space popup, adds the names of a comma-separated list
    // and selects the first.
    void InitRGBSpace(const std::string& list);

    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinPreferences();

    template <typename T>
    T* Control(const char* name) const
    {
        return FormControls::FindControl<T>(Content(), name);
    }

    void Layout();
    void CreateControls();
    void _CreateControls0() { CreateStep(0); }
    void _CreateControls1() { CreateStep(1); }
    void _CreateControls2() { CreateStep(2); }
    void _CreateControls3() { CreateStep(3); }
    void _CreateControls4() { CreateStep(4); }
    void _CreateControls5() { CreateStep(5); }
    void _CreateControls6() { CreateStep(6); }
    void _CreateControls7() { CreateStep(7); }
    void _CreateControls8() { CreateStep(8); }
    void _CreateControls9() { CreateStep(9); }
    void _CreateControls10() { CreateStep(10); }
    void _CreateControls11() { CreateStep(11); }
    void _CreateControls12() { CreateStep(12); }
    // One creation step: the step's batch of rows of the form's table.
    void CreateStep(int step);
    void CreateRows(int first, int count);
    void ConnectEvents();

    // The open steps, in page order, and the close steps.
    // The settings with rules of their own; the binding table moves the others.
    void OpenCollectionDefaults();
    void OpenCollectionGraph();
    void OpenGraph2D();
    void OpenDifference();
    void OpenSearch();
    void OpenMiscellaneousAndReports();
    void CloseCollectionDefaults();
    void CloseCollectionGraph();
    void CloseDifference();
    bool CloseMonitorSpace();
    // The eight chromaticity fields in the order of MonPrimaries, then FldGamma.
    std::array<QLineEdit*, 9> MonitorFields();

    // A bound control filled from its setting, and its setting stored from it.
    void OpenBinding(const PrefBinding& b);
    void StoreBinding(const PrefBinding& b);
    // The binding of a control stored from it (its handler).
    void StoreBound(const QWidget* control);
    // A bound colour selector's pick, stored in its setting.
    bool PickBound(ColorSelector* selector);
    // A weight or threshold field's focus loss: refused with a message or stored.
    void FldNumber_LostFocus(QLineEdit* field);

    bool PickColor(ColorSelector* selector, const char* prompt, Color& setting);

    // A lost focus has no signal of its own: the fields are watched.
    FocusWatcher focus_;

    // The monitor space as the window found it: a refused closing puts it
    // back, as the field handlers store while the window is open.
    MonitorProfile monitorAtOpen_;
    bool openComplete_ = false;
    bool closed_ = false;
};
