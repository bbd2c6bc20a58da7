// The Difference window: its instance, window events and menus, the
// difference calculation's entry points, and the handlers of the side
// panel (pages, thresholds, metric, viewing conditions, graph, weights).
#include "difference/WinDifference.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppDifferenceDefaults.h"
#include "settings/AppMonitor.h"
#include "ui/FieldLeaving.h"
#include "ui/MenuBar1.h"
#include "collection/ColorValues.h"
#include "collection/SpecimenListModel.h"
#include "colour/ColorTables.h"
#include "colour/ColourDifference.h"
#include "common/AtomicFile.h"
#include "common/BinaryIO.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "common/TextCompare.h"
#include "difference/DifferenceCalculation.h"
#include "difference/DifferenceSettingsFile.h"
#include "difference/WinDiffExport.h"
#include "difference/WinDiffGraphChart.h"
#include "formats/TextExport.h"
#include "graph/G2DGroup.h"
#include "specimen/CollectionConditions.h"
#include "specimen/Specimen.h"
#include "ui/CustomListBox.h"
#include "ui/FileTypes.h"
#include "ui/SingleWindow.h"
#include "ui/TextDrop.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include "ui/QtText.h"

namespace {

// Instance and Existing both go through this one holder, so there is at most one Difference window
// at a time. It is file-local, which leaves those two functions as the way to reach the window.
SingleWindow<WinDifference> gWinDifferenceInstance;




} // namespace

// The holder gets two callbacks, one that builds the window and one that shows it. The window
// deletes itself on close (WA_DeleteOnClose), so don't keep the returned pointer across a close;
// ask again, or use Existing where no window should be created.
WinDifference* WinDifference::Instance()
{
    return gWinDifferenceInstance.Instance([] { return new WinDifference; }, [](WinDifference& w) { w.show(); });
}

WinDifference* WinDifference::Existing() { return gWinDifferenceInstance.Existing(); }

WinDifference::WinDifference() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinDifference"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: Event_Open fills the combo boxes, threshold fields and graph straight
    // away, so the controls have to exist before it runs.
    Layout();
    CreateControls();
    Event_Open();
}

WinDifference::~WinDifference()
{
    // The lists' rows live in members, which go before the lists do: a list
    // that the window hides as it goes must no longer read them.
    for (QTableView* list : {static_cast<QTableView*>(LstReference), static_cast<QTableView*>(LstTest)})
        if (list)
            list->setModel(nullptr);
    // By now both lists are detached from their models, so no view reads a model while it is being
    // deleted. A null model is fine here, as deleting a null pointer does nothing.
    delete refModel_;
    delete testModel_;
    refModel_ = testModel_ = nullptr;
}

// --- Window events ---

void WinDifference::Event_Open()
{
    // Puts the window in its starting state: first the stored settings go into the members, then
    // the controls are set from those members, then the graph's fixed scales are set up. Nothing
    // is calculated here, as the lists bring their specimens later.
    const CollectionDefaults& collection = AppCollectionDefaults();
    // One value per nanometre from 380 to 780, both ends included, which makes 401. SelectTest
    // relies on the same layout when it plots sample k at 380 + k.
    std::vector<double> row(401, 0.0);
    const int64_t illuminant = collection.CollIlluminant;
    // The illuminant table is read for rows 0 to 29 only. With an index outside that range the row
    // stays all zeros, and that is what TakeSettings receives.
    if (illuminant >= 0 && illuminant < 30)
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = ColorModule::gcillum.at(static_cast<std::size_t>(illuminant), i);
    TakeSettings(collection, AppDifferenceDefaults(), AppMonitorProfile(), row);

    // What is shown is what decides: the conditions and thresholds in force.
    {
        // Setting a combo box from code emits the same change signals as a user's choice. Blocking
        // them keeps the change handlers from recalculating while the window is still being
        // filled.
        const QSignalBlocker observerBlock(PopObserver);
        const QSignalBlocker illuminantBlock(PopIlluminant);
        // The clamp affects only what is shown: a stored observer of 5 selects entry 1, while the
        // member keeps its value.
        PopObserver->setCurrentIndex(static_cast<int>(std::clamp<int64_t>(observer, 0, 1)));
        // An index the list doesn't have leaves the box's selection as it was, rather than
        // clearing it with an invalid row.
        if (IlluminantIndex >= 0 && IlluminantIndex < PopIlluminant->count())
            PopIlluminant->setCurrentIndex(static_cast<int>(IlluminantIndex));
    }
    UpdateObsIllum();
    // In digits that read back as the threshold: a mask would show 1e-100 as
    // "0", which the field's next focus loss would store.
    for (const ThresholdField& t : ThresholdFields()) {
        const double threshold = this->*t.Threshold;
        FieldOf(t.Field)->setText(Q(KeptValueText(threshold, FieldText(threshold))));
    }

    std::vector<double> magnifications = {0.25, 0.3333, 0.5, 0.6667, 1.0, 1.25, 1.5,
                                          2.0,  2.5,    3.0, 4.0,    5.0, 7.5,  10.0};
    Graph2D& g = *DiffGraph;
    g.SetMagnifications(magnifications, 4);
    g.MagEnabledH = false;
    g.SetDataRectangle(0.85, 0.3, 6.0, 2.8);
    g.SetDataRectSpacing(0.04);
    g.ScaleLabelH = "Wavelength, nm";
    g.SetScaleLabelSpacingH(0.45);
    g.ScaleLabelV = "Difference, %";
    g.SetScaleLabelSpacingV(0.75);
    g.SetScaleLabelFontSize(10);
    // The limits match the 401 samples of the difference curve, 380 to 780 nm. The vertical scale
    // is in percent and runs equally far both ways, because a test can lie above or below its
    // reference.
    g.SetScaleLimitsH(380, 780);
    g.SetScaleLimitsV(-100, 100);
    g.SetScaleH("linear", 380, 780, 100, 10);
    g.SetScaleV("linear", -100, 100, 25, 25);
    g.SetTickMarkLabelFontSize(10);
    g.TickMarkLabelFormatH = "0";
    g.TickMarkLabelFormatV = "-0";
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt gives screen geometry in device-independent pixels, so a 3840-pixel screen scaled to 200%
    // counts as 1920 and gets 3. With no primary screen the tolerance is 3 as well.
    const double tolerance = screen && screen->geometry().width() >= 2000 ? 6 : 3;
    g.SetPickTolerance(tolerance, tolerance);
    g.Initialize();
    g.NeedsRedrawing = true;
    // Export and Copy stay greyed out until this flag is set; Event_EnableMenuItems reads it for
    // both.
    EnableDiffExport = false;
}

void WinDifference::Event_Close() {}

// The menu bar is shared between windows, so the item's text is set again whenever this window
// becomes active, not just once at creation.
void WinDifference::Event_Activate() { MenuBar1::Instance().Model().SetText("FileExport", "Export Differences..."); }

void WinDifference::changeEvent(QEvent* event)
{
    // Qt sends ActivationChange both when a window gains and when it loses activation. The
    // isActiveWindow test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    AppWindow::changeEvent(event);
}

void WinDifference::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // Accepting the event lets the close go through, and WA_DeleteOnClose then deletes the window.
    event->accept();
}

// One filter serves three kinds of watched object: the content area (painting), the two lists
// (drops, focus and keys) and the edit fields (leaving a field). Returning false lets the watched
// widget go on to handle the event itself.
bool WinDifference::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Content()) {
        if (event->type() == QEvent::Paint) {
            // A widget may be painted only during its own paint event, so the painter is made
            // here. Its scope ends before the return, so it is closed by the time the content
            // widget's own painting runs.
            QPainter g(Content());
            Event_Paint(g);
        }
        return false;
    }
    // Drag and drop events of a scrolling view arrive at its viewport, while focus and key events
    // arrive at the view. That is why the lists are tested twice, here by viewport and further
    // down by the widget itself.
    if ((LstReference && watched == LstReference->viewport()) || (LstTest && watched == LstTest->viewport())) {
        const bool ref = watched == LstReference->viewport();
        const int list = ref ? 1 : 2;
        // A QPointer turns null once the window is deleted. The too-large callback holds this
        // instead of the raw pointer, so it does nothing if it runs after the window has gone.
        QPointer<WinDifference> self(this);
        return TakeListDrop(event, ref ? static_cast<QWidget*>(LstReference) : LstTest,
                            {[this, ref](const QString& text) {
                                 ref ? LstReference_DropObject(text) : LstTest_DropObject(text);
                             },
                             [this, list](std::string_view text) {
                                 // The paste works on the selected list, so it is run with the
                                 // list that was dropped on, 1 for references or 2 for tests,
                                 // whichever list had the focus before.
                                 AsSelected(SelectedList, list, [&] { ProcessPasteString(text); });
                             },
                             [self, list] {
                                 if (self)
                                     AsSelected(self->SelectedList, list, [&] { self->PasteTooLarge(); });
                             }},
                            true);
    }
    if (watched == LstReference || watched == LstTest) {
        const bool ref = watched == LstReference;
        if (event->type() == QEvent::FocusIn) {
            ref ? LstReference_GotFocus() : LstTest_GotFocus();
        } else if (event->type() == QEvent::KeyPress) {
            // Shift+Delete deletes as Delete does; a Ctrl key is a command's.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & Qt::ControlModifier)
                return false;
            return ref ? LstReference_KeyDown(key->key()) : LstTest_KeyDown(key->key());
        }
        return false;
    }
    // While RefuseField shows its message box, the box takes the focus and the field loses it
    // again. The refusing_ flag keeps that second loss from starting the same check and another
    // message.
    if (event->type() == QEvent::FocusOut && !refusing_) {
        // The field's handler is the method named after it.
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            FieldLeaving::Check(field, event, [this, field] {
                // The handler is found by name at run time: a field with the object name FldCMCl
                // calls FldCMCl_LostFocus. A new field therefore needs a matching object name and
                // a method that Qt's meta-object system knows. A mismatch isn't caught by the
                // compiler; invokeMethod just fails and the field is never checked.
                QMetaObject::invokeMethod(this, (field->objectName() + QStringLiteral("_LostFocus")).toLatin1().constData());
            });
        // The field must still see its own focus loss, so that it can hide its cursor and finish
        // editing; the event is therefore not swallowed.
        return false;
    }
    return AppWindow::eventFilter(watched, event);
}

// --- Menus ---

MenuItemData* WinDifference::FileExport() const { return MenuItem("FileExport"); }
MenuItemData* WinDifference::EditCopy() const { return MenuItem("EditCopy"); }
MenuItemData* WinDifference::EditPaste() const { return MenuItem("EditPaste"); }

void WinDifference::Event_EnableMenuItems()
{
    MenuModel& m = MenuBar1::Instance().Model();
    // Paste doesn't depend on results, so it is always on. Export and Copy share one flag, as both
    // put out calculated differences.
    m.SetEnabled("EditPaste", true);
    m.SetEnabled("FileExport", EnableDiffExport);
    m.SetEnabled("EditCopy", EnableDiffExport);
}

// This only brings up the options dialog. The writing is done by ExportDiff, which hides the
// dialog again before it asks for a file name.
bool WinDifference::_FileExport_Action()
{
    WinDiffExport* dialog = WinDiffExport::Instance();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

bool WinDifference::_EditCopy_Action()
{
    platform().SetClipboardText(S(ProcessCopyString()));
    return true;
}

bool WinDifference::_EditPaste_Action()
{
    CustomListBox::PasteClipboardInto(*this, [](WinDifference& w, std::string_view text) { w.ProcessPasteString(text); });
    return true;
}

// --- The difference calculation ---

void WinDifference::CalculateDeltas()
{
    // The vectors hold plain pointers, valid only as long as the lists keep their specimens, so
    // they must not outlive this call. A row without a specimen goes in as null instead of being
    // skipped, which keeps each position equal to its row number; ShowValue and SelectTest look
    // results up by that number.
    std::vector<const Specimen*> refRows, testRows;
    for (int r = 0; r < refModel_->rowCount(); ++r)
        refRows.push_back(RefOfRow(r).get());
    for (int r = 0; r < testModel_->rowCount(); ++r)
        testRows.push_back(TestOfRow(r).get());
    ::CalculateDeltas(*this, refRows, testRows);
}

// Judges the differences already calculated, so after a change to the data, conditions or weights
// CalculateDeltas has to run first. A change of metric or threshold needs only this call.
void WinDifference::CalculatePassFail()
{
    const PassFailStatistics stats = ::CalculatePassFail(*this);
    LblMetric->setText(Q(PassFail));
    LblMean->setText(Q(StatisticText(stats, stats.Mean)));
    LblStdDev->setText(Q(StatisticText(stats, stats.StdDev)));
    LblMaximum->setText(Q(StatisticText(stats, stats.Maximum)));
    // The test list shows the verdicts too but isn't told that they changed, so it is asked to
    // repaint.
    LstTest->viewport()->update();
}

// Shows one difference in its label: green within the threshold, red outside it, black with no
// value. With verdict set, the same result also goes to the Pass/Fail label, so a caller passes
// true only for the metric in force.
void WinDifference::ShowValue(const ValueLabel& v, std::size_t row, bool verdict)
{
    // The label is looked up by object name and used without a null check, so each name in the
    // label tables must belong to a label inside the content area.
    auto* label = Content()->findChild<QLabel*>(QString::fromUtf8(v.Label));
    const std::vector<double>& a = this->*v.Array;
    // A row past the end of the array, as before the first calculation, counts as NaN. It then
    // appears as a missing value, not as a failure.
    const double value = row < a.size() ? a[row] : std::nan("");
    const bool within = WithinThreshold(value, this->*v.Threshold, v.Distance);
    const QColor colour = std::isnan(value) ? QColor(0, 0, 0) : within ? QColor(0, 144, 0) : QColor(224, 32, 0);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    QString text = Q(DifferenceText(value, v.Mask));
    // Only the photometric difference carries a unit. SelectTest has to set PnlDensityUnit_ before
    // it shows the page's labels, or the unit of the previously selected specimen would appear.
    if (label == LbldPhoto && !std::isnan(value))
        text += PnlDensityUnit_;
    label->setText(text);
    if (verdict) {
        LblPassFail->setPalette(pal);
        LblPassFail->setText(std::isnan(value) ? QString() : within ? QStringLiteral("Pass") : QStringLiteral("Fail"));
    }
}

// Shows everything about one test row against its paired reference: values, verdict, colour patch
// and graph. The handlers call it last, after the deltas and the pass/fail results are up to date,
// because it only reads them.
void WinDifference::SelectTest(int64_t row)
{
    const int refs = refModel_->rowCount();
    const int tests = testModel_->rowCount();
    // A negative row means no row, and an empty list leaves nothing to pair. In these cases the
    // display stays as it is.
    if (row < 0 || refs == 0 || tests == 0 || row >= tests)
        return;
    const auto i = static_cast<std::size_t>(row);
    const int64_t r = PairedReferenceRow(row, refs);
    const std::shared_ptr<Specimen> t = TestOfRow(static_cast<int>(row));
    const std::shared_ptr<Specimen> rs = r >= 0 ? RefOfRow(static_cast<int>(r)) : nullptr;
    // Mismatch is filled by the calculation and may be shorter than the list, so the index is
    // checked before it is used.
    const bool mismatch = i < Mismatch.size() && Mismatch[i];
    if (!t || !rs || mismatch) {
        // ClearDifferences also empties the Pass/Fail label, so it has to run before the mismatch
        // text is written. It clears the metric and statistics labels as well, which
        // CalculatePassFail fills again.
        ClearDifferences();
        ColorPatch1->hide();
        QPalette pal = LblPassFail->palette();
        pal.setColor(QPalette::WindowText, mismatch ? QColor(255, 240, 0) : QColor(0, 0, 0));
        LblPassFail->setPalette(pal);
        LblPassFail->setText(mismatch ? QStringLiteral("Mismatched types") : QString());
        return;
    }
    // The paired reference is the only reference row selected.
    LstReference->clearSelection();
    LstReference->selectRow(static_cast<int>(r));
    QPalette black = LblPassFail->palette();
    black.setColor(QPalette::WindowText, QColor(0, 0, 0));
    LblPassFail->setPalette(black);
    // ShowValue writes the verdict only for the label that matches the metric. Clearing it first
    // means that a metric with no label on display leaves a blank instead of the last row's
    // verdict.
    LblPassFail->clear();
    for (const ValueLabel& v : SectionLabels())
        ShowValue(v, i, false);
    const int page = DensityPage(t->Type);
    PnlDensity->setCurrentIndex(page);
    PnlDensityUnit_ = t->Type == SpectrumType::Monitor ? QStringLiteral(" cd/m^2") : QStringLiteral(" lux");
    // The colour temperature difference sits among the page labels, not the totals, so its verdict
    // is handled here. Comparing the member pointer picks out that one entry, and only page 1
    // shows it.
    for (const ValueLabel& v : PageLabels(page, t->Type))
        ShowValue(v, i, page == 1 && v.Array == &DifferenceState::dCCT && EqualsIgnoringCase(PassFail, "dCCT"));
    // The metric names are compared without regard to case, and only the total that matches the
    // chosen metric sets the verdict.
    for (const TotalLabel& total : TotalLabels())
        ShowValue(total.Label, i, EqualsIgnoringCase(PassFail, total.Metric));

    ColorPatch1->RefSpecimen = rs;
    ColorPatch1->TestSpecimen = t;
    ColorPatch1->NumColorsToShow = 2;
    ColorPatch1->NeedsRedrawing = true;
    ColorPatch1->show();
    ColorPatch1->update();

    G2DGroup curve;
    curve.Connect = true;
    curve.LineColor = curve.FillColor = curve.OutlineColor = curve.PairLineColor = LineColor;
    curve.LineWidth = static_cast<double>(LineWidth);
    G2DPoint p;
    p.FillColor = p.OutlineColor = LineColor;
    const Spectrum1nm::Values test = t->Data1nm.Read(), reference = rs->Data1nm.Read();
    for (std::size_t k = 0; k < test.size(); ++k) {
        p.X = 380.0 + static_cast<double>(k);
        // The difference is in percent points, test minus reference: at k = 170 the wavelength is
        // 550 nm, and values of 0.52 and 0.50 give +2. A negative point means that the test lies
        // below its reference.
        p.Y = 100.0 * (test[k] - reference[k]);
        curve.AddPoint(p);
    }
    // The graph is emptied first, so the difference curve is always group 0. The line colour and
    // line width handlers rely on that index.
    DiffGraph->DeleteAllGroups();
    DiffGraph->AddGroup(curve);
    RedrawGraph();
}

// Clears texts only. The labels keep their last colours, which ShowValue sets anew with the next
// value.
void WinDifference::ClearDifferences()
{
    for (QLabel* l : {LbldXt,      LbldYt,      LbldZt,      Lbldxc,      Lbldyc,      LbldSum,     LbldLstar,
                      Lbldastar,   Lbldbstar,   LbldCstarab, LbldHstarab, LbldEc,      Lbldustar,   Lbldvstar,
                      LbldCstaruv, LbldHstaruv, Lbldsuv,     LbldJCIE,    LbldCCIE,    LbldhCIE,    LbldacCIE,
                      LbldbcCIE,   LbldPhoto,   LbldCCT,     LbldVdensr,  LbldISO1,    LbldISO2,    LbldAdensRr,
                      LbldAdensGr, LbldAdensBr, LbldEdensR,  LbldEdensG,  LbldEdensB,  LbldIdensR,  LbldIdensG,
                      LbldIdensB,  LbldTdensR,  LbldTdensG,  LbldTdensB,  LbldVdenst,  LbldAdensRt, LbldAdensGt,
                      LbldAdensBt, LbldMdensRt, LbldMdensGt, LbldMdensBt, LbldEab,     LbldECMC,    LbldE94,
                      LbldE2000,   LblPassFail, LblMetric,   LblMean,     LblStdDev,   LblMaximum})
        l->clear();
}

CollectionConditions WinDifference::CopyConditions() const
{
    // An all-zero 3 by 3 matrix that stands in while no XYZ to RGB matrix is loaded, so the
    // pointer is never dereferenced when null. Being static, it is built once.
    static const Array2D<double> none(3, 3);
    CollectionConditions c = Specimen::ConditionsOf(observer, ColorimetryIlluminant, RelCalculate, RelSpec.get(),
                                                    RelRefCalculate, RelRefSpec.get(), LuminanceAmbient, Ccoef,
                                                    ChromInductFactor, DegreeOfAdapt,
                                                    matXYZtoRGB ? *matXYZtoRGB : none, minvgamma, compand);
    // The weights from the last call go in, PrepareWeights brings them up to date for these
    // conditions, and the result is kept for the next call. This way the preparation can start
    // from earlier work although the method is const.
    c.Weights = copyWeights_;
    PrepareWeights(c);
    copyWeights_ = c.Weights;
    return c;
}

void WinDifference::ComputeCopy(Specimen& s) const
{
    // During a batch the conditions are already prepared and shared by all its specimens. Outside
    // one they are built for this single specimen.
    s.ComputeColorimetry(batchConditions_ ? *batchConditions_ : CopyConditions());
}

void WinDifference::RecalcColorimetry()
{
    // Only the observer or the illuminant changed: the spectra are as computed.
    CollectionConditions conditions = CopyConditions();
    conditions.SpectraAsComputed = true;
    for (int r = 0; r < refModel_->rowCount(); ++r)
        if (const std::shared_ptr<Specimen> s = RefOfRow(r))
            s->ComputeColorimetry(conditions);
    for (int r = 0; r < testModel_->rowCount(); ++r)
        if (const std::shared_ptr<Specimen> s = TestOfRow(r))
            s->ComputeColorimetry(conditions);
}

// For changes to the adapting luminance or the surround, which enter only the appearance values.
// The colorimetry stays as it is; a change of observer or illuminant needs RecalcColorimetry
// instead. Rows without a specimen are skipped.
void WinDifference::RecalcAppearance()
{
    const CollectionConditions conditions = CopyConditions();
    for (int r = 0; r < refModel_->rowCount(); ++r)
        if (const std::shared_ptr<Specimen> s = RefOfRow(r))
            s->ComputeAppearance(conditions);
    for (int r = 0; r < testModel_->rowCount(); ++r)
        if (const std::shared_ptr<Specimen> s = TestOfRow(r))
            s->ComputeAppearance(conditions);
}

void WinDifference::UpdateObsIllum()
{
    TxtObsIllum->setText(Q(ObsIllumCaption(observer, IlluminantIndex, RelCalculate)));
}

// --- Panel and settings buttons ---

void WinDifference::BtnShowChart_Action()
{
    WinDiffGraphChart* map = WinDiffGraphChart::Instance();
    map->show();
    map->raise();
    map->activateWindow();
}

// This and the next two handlers make the three buttons act as tabs, with one down at a time. The
// pressed one is checked explicitly because a click on a checkable button that is already down
// would otherwise release it.
void WinDifference::BvlDeltaE_Action()
{
    PnlProperties->setCurrentIndex(0);
    BvlGraph->setChecked(false);
    BvlChromaticity->setChecked(false);
    BvlDeltaE->setChecked(true);
}

void WinDifference::BvlGraph_Action()
{
    PnlProperties->setCurrentIndex(1);
    BvlDeltaE->setChecked(false);
    BvlChromaticity->setChecked(false);
    BvlGraph->setChecked(true);
}

void WinDifference::BvlChromaticity_Action()
{
    PnlProperties->setCurrentIndex(2);
    BvlDeltaE->setChecked(false);
    BvlGraph->setChecked(false);
    BvlChromaticity->setChecked(true);
}

void WinDifference::BtnSaveDiffSet_Action() { Save_Diff_Settings(); }
void WinDifference::BtnOpenDiffSet_Action() { Open_Diff_Settings(); }
namespace {

std::vector<FileType> TextFileTypes() { return FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name); }

} // namespace

// Gives the text shown for a settings key, trying the metric first, then the thresholds, then the
// weights. It reads the controls, not the stored numbers, so the file gets what the user sees. An
// unknown key gives an empty text.
std::string WinDifference::SettingText(const std::string& key) const
{
    if (key == kPassFailKey)
        return S(PopPFMetric->currentText());
    for (const ThresholdField& t : ThresholdFields())
        if (key == t.Key)
            return S(FieldOf(t.Field)->text());
    for (const WeightField& w : WeightFields())
        if (key == w.Key)
            return S(FieldOf(w.Field)->text());
    return {};
}

void WinDifference::Save_Diff_Settings()
{
    DiffSetFile = platform().SaveFileDialog("", "Untitled.txt", TextFileTypes());
    // An empty path means that no file was chosen; nothing is written and no message appears.
    if (DiffSetFile.empty())
        return;
    try {
        WriteFileAtomically(DiffSetFile,
                            WriteDiffSettings([this](const std::string& key) { return SettingText(key); }));
        // Reached only if the write didn't throw, so a failed save isn't recorded as a used file.
        platform().FileUsed(DiffSetFile);
    } catch (const std::exception&) {
        platform().MsgBox("Unable to open the difference settings file.");
    }
}

void WinDifference::Open_Diff_Settings()
{
    const std::string path = platform().OpenFileDialog("", TextFileTypes());
    std::error_code ec;
    // The error-code form of is_regular_file doesn't throw. A missing path, a folder or an
    // unreadable location all give false, and the method ends quietly.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return;
    std::string text;
    try {
        // A settings file is a few kilobytes; anything much larger is not one.
        const std::vector<uint8_t> bytes = ReadWholeFile(path, 1 << 20);
        text.assign(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        platform().MsgBox("** Error ** The difference settings file could not be read.");
        return;
    }
    platform().FileUsed(path);
    // The name shows whether or not the file proves to be a settings file.
    LblDiffSetFile->setText(Q(DiffSettingsDisplayName(std::filesystem::path(path).filename().string())));
    std::map<std::string, std::string> values;
    std::string message;
    // All values are read into the map before any field is changed, so a file that is refused here
    // leaves the panel as it was.
    if (!ReadDiffSettings(text, values, message)) {
        platform().MsgBox(message);
        return;
    }
    // Texts only, as if typed: each field's lost-focus handler checks its
    // value and puts it in force.
    for (const auto& [key, value] : values) {
        for (const ThresholdField& t : ThresholdFields())
            if (key == t.Key)
                FieldOf(t.Field)->setText(Q(value));
        for (const WeightField& w : WeightFields())
            if (key == w.Key)
                FieldOf(w.Field)->setText(Q(value));
    }
}

// --- Difference export ---

void WinDifference::ExportDiff(const DiffExportOptions& options)
{
    // Existing is used, not Instance, so that an export never creates the options dialog just to
    // hide it.
    if (WinDiffExport* dialog = WinDiffExport::Existing())
        dialog->hide();
    const int rows = testModel_->rowCount();
    if (rows == 0)
        return;
    wexportfile = platform().SaveFileDialog("", DiffExportFileName(S(windowTitle())), TextFileTypes());
    if (wexportfile.empty())
        return;
    const std::vector<int> selected = SelectedTestRows();
    std::vector<DiffExportRow> exportRows;
    exportRows.reserve(static_cast<std::size_t>(rows));
    // The row number is stored with each specimen because the results are indexed by list row. If
    // row 1 has no specimen, row 2 is the second entry in exportRows but still looks up its
    // differences at 2.
    for (int r = 0; r < rows; ++r)
        if (const std::shared_ptr<Specimen> t = TestOfRow(r))
            exportRows.push_back({t->Id1, static_cast<std::size_t>(r), t->Type,
                                  std::find(selected.begin(), selected.end(), r) != selected.end()});
    const DiffExportText text = ExportDifferences(*this, exportRows, options);
    std::string message;
    if (!SaveExportText(wexportfile, text.Text, message)) {
        platform().MsgBox(std::string(kDiffExportWriteError) + "\n" + message);
        return;
    }
    platform().FileUsed(wexportfile);
    // Rows of another type are left out of the text. The user is told how many only after the file
    // has been saved, so the message never accompanies a failed export.
    if (text.OtherType > 0)
        platform().MsgBox(DiffExportLeftOutMessage(text.OtherType));
}

// --- Thresholds and metric ---

void WinDifference::RefuseField(QLineEdit* field, double inForce, const char* message)
{
    // Holds refusing_ until the method returns, so the focus loss caused by the message box isn't
    // taken for the user leaving the field again.
    const ScopedFlag refusing(refusing_);
    platform().Beep();
    // The last accepted value is put back before the message appears. The field and the value in
    // force therefore agree even while the box is open.
    field->setText(Q(KeptValueText(inForce, FieldText(inForce))));
    platform().MsgBox(message);
}

// Shared by all the threshold handlers. The descriptor holds a pointer to the member, so this one
// routine checks and stores any of them. Zero is allowed; negative numbers, infinities and text
// that isn't a number are refused, and the old value stays.
void WinDifference::Threshold_LostFocus(const ThresholdField& threshold, QLineEdit* field)
{
    double value = 0;
    if (!ReadFieldNumber(S(field->text()), value) || !FiniteAtLeast(value, 0)) {
        RefuseField(field, this->*threshold.Threshold, "A threshold must be a number of 0 or more.");
        return;
    }
    this->*threshold.Threshold = value;
    // The differences don't depend on thresholds, so CalculateDeltas isn't needed. Where the flag
    // isn't set, the new threshold only shows the next time a row is displayed.
    if (threshold.Reevaluates) {
        CalculatePassFail();
        SelectTest(SelectedTestRow());
    }
}

// From here on there is one small handler per threshold field, because eventFilter calls them by
// name. In each, the method name, the text passed to ThresholdNamed and the field must agree; a
// wrong text would store the value in another threshold.
void WinDifference::FldThreshdEc_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdEc"), FldThreshdEc); }
void WinDifference::FldThreshdStatMB_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatMB"), FldThreshdStatMB);
}
void WinDifference::FldThreshdStatAB_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatAB"), FldThreshdStatAB);
}
void WinDifference::FldThreshdStatTB_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatTB"), FldThreshdStatTB);
}
void WinDifference::FldThreshdStatIB_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatIB"), FldThreshdStatIB);
}
void WinDifference::FldThreshdStatEB_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatEB"), FldThreshdStatEB);
}
void WinDifference::FldThreshdISO2_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdISO2"), FldThreshdISO2);
}
void WinDifference::FldThreshdStatV_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatV"), FldThreshdStatV);
}
void WinDifference::FldThreshdISO1_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdISO1"), FldThreshdISO1);
}
void WinDifference::FldThreshdStatAR_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatAR"), FldThreshdStatAR);
}
void WinDifference::FldThreshdStatAG_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatAG"), FldThreshdStatAG);
}
void WinDifference::FldThreshdStatER_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatER"), FldThreshdStatER);
}
void WinDifference::FldThreshdStatEG_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatEG"), FldThreshdStatEG);
}
void WinDifference::FldThreshdStatIR_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatIR"), FldThreshdStatIR);
}
void WinDifference::FldThreshdStatIG_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatIG"), FldThreshdStatIG);
}
void WinDifference::FldThreshdStatMR_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatMR"), FldThreshdStatMR);
}
void WinDifference::FldThreshdStatMG_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatMG"), FldThreshdStatMG);
}
void WinDifference::FldThreshdStatTR_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatTR"), FldThreshdStatTR);
}
void WinDifference::FldThreshdStatTG_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdStatTG"), FldThreshdStatTG);
}
void WinDifference::FldThreshdCCT_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdCCT"), FldThreshdCCT); }
void WinDifference::FldThreshdlux_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdlux"), FldThreshdlux); }
void WinDifference::FldThreshdcd_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdcd"), FldThreshdcd); }
void WinDifference::FldThreshdacCIE_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdacCIE"), FldThreshdacCIE);
}
void WinDifference::FldThreshdbcCIE_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdbcCIE"), FldThreshdbcCIE);
}
void WinDifference::FldThreshdhCIE_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdhCIE"), FldThreshdhCIE);
}
void WinDifference::FldThreshdJCIE_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdJCIE"), FldThreshdJCIE);
}
void WinDifference::FldThreshdCCIE_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdCCIE"), FldThreshdCCIE);
}
void WinDifference::FldThreshdSum_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdSum"), FldThreshdSum); }
void WinDifference::FldThreshdsuv_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdsuv"), FldThreshdsuv); }
void WinDifference::FldThreshdustar_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdustar"), FldThreshdustar);
}
void WinDifference::FldThreshdvstar_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdvstar"), FldThreshdvstar);
}
void WinDifference::FldThreshdCstaruv_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdCstaruv"), FldThreshdCstaruv);
}
void WinDifference::FldThreshdHstaruv_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdHstaruv"), FldThreshdHstaruv);
}
void WinDifference::FldThreshdbstar_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdbstar"), FldThreshdbstar);
}
void WinDifference::FldThreshdLstar_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdLstar"), FldThreshdLstar);
}
void WinDifference::FldThreshdastar_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdastar"), FldThreshdastar);
}
void WinDifference::FldThreshdHstarab_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdHstarab"), FldThreshdHstarab);
}
void WinDifference::FldThreshdCstarab_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdCstarab"), FldThreshdCstarab);
}
void WinDifference::FldThreshdECMC_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdECMC"), FldThreshdECMC);
}
void WinDifference::FldThreshdE2000_LostFocus()
{
    Threshold_LostFocus(ThresholdNamed("FldThreshdE2000"), FldThreshdE2000);
}
void WinDifference::FldThreshdyc_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdyc"), FldThreshdyc); }
void WinDifference::FldThreshdxc_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdxc"), FldThreshdxc); }
void WinDifference::FldThreshdZt_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdZt"), FldThreshdZt); }
void WinDifference::FldThreshdE94_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdE94"), FldThreshdE94); }
void WinDifference::FldThreshdEab_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdEab"), FldThreshdEab); }
void WinDifference::FldThreshdYt_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdYt"), FldThreshdYt); }
void WinDifference::FldThreshdXt_LostFocus() { Threshold_LostFocus(ThresholdNamed("FldThreshdXt"), FldThreshdXt); }

// The metric is kept as the text of the chosen entry, and SelectTest compares it with the names in
// its tables. A renamed entry must therefore still match them, apart from case.
void WinDifference::PopPFMetric_Change()
{
    PassFail = S(PopPFMetric->currentText());
    CalculatePassFail();
    // The "Test Specimen" group shows the verdict too; keep it with the list.
    SelectTest(SelectedTestRow());
}

// --- Viewing conditions ---

void WinDifference::FldCIECAM02La_LostFocus()
{
    double value = 0;
    // Zero is refused here, unlike for a threshold: the adapting luminance has to be strictly
    // positive.
    if (!ReadFieldNumber(S(FldCIECAM02La->text()), value) || !FiniteAbove(value, 0)) {
        RefuseField(FldCIECAM02La, LuminanceAmbient, "The adapting luminance must be a number greater than 0.");
        return;
    }
    LuminanceAmbient = value;
    {
        // The slider shows the nearest value it can; La keeps what was typed.
        const QSignalBlocker block(SldLa);
        SldLa->setValue(static_cast<int>(std::clamp(std::llround(value), static_cast<long long>(SldLa->minimum()),
                                                    static_cast<long long>(SldLa->maximum()))));
    }
    RecalcAppearance();
    CalculateDeltas();
    CalculatePassFail();
    SelectTest(SelectedTestRow());
}

void WinDifference::SldLa_ValueChanged()
{
    {
        // The same guard in the other direction: the field is only following the slider, so its
        // change signals are held back. The luminance then comes straight from the slider as a
        // whole number.
        const QSignalBlocker block(FldCIECAM02La);
        FldCIECAM02La->setText(QString::number(SldLa->value()));
    }
    LuminanceAmbient = SldLa->value();
    RecalcAppearance();
    CalculateDeltas();
    CalculatePassFail();
    SelectTest(SelectedTestRow());
}

void WinDifference::PopIlluminant_Change()
{
    const int row = PopIlluminant->currentIndex();
    // No selection gives -1, and the illuminant table is read for rows 0 to 29 only, the same
    // range as in Event_Open.
    if (row < 0 || row >= 30)
        return;
    IlluminantIndex = row;
    for (std::size_t i = 0; i < ColorimetryIlluminant.size(); ++i)
        ColorimetryIlluminant[i] = ColorModule::gcillum.at(static_cast<std::size_t>(row), i);
    UpdateObsIllum();
    // Each step uses the result of the one before: colorimetry from the new illuminant, deltas
    // from the colorimetry, verdicts from the deltas, and last the display of the selected row. In
    // another order, old numbers would be shown.
    RecalcColorimetry();
    CalculateDeltas();
    CalculatePassFail();
    SelectTest(SelectedTestRow());
}

void WinDifference::PopObserver_Change()
{
    const int row = PopObserver->currentIndex();
    if (row < 0)
        return;
    observer = row;
    UpdateObsIllum();
    RecalcColorimetry();
    CalculateDeltas();
    CalculatePassFail();
    SelectTest(SelectedTestRow());
}

void WinDifference::PopViewCond_Change()
{
    // SurroundFactors writes the three surround factors straight into the members, where
    // CopyConditions picks them up for the recalculation that follows.
    SurroundFactors(S(PopViewCond->currentText()), Ccoef, ChromInductFactor, DegreeOfAdapt);
    RecalcAppearance();
    CalculateDeltas();
    CalculatePassFail();
    SelectTest(SelectedTestRow());
}

// --- Graph appearance ---

void WinDifference::RedrawGraph()
{
    // The flag has to be set before Refresh, since it is what marks the picture as out of date.
    DiffGraph->NeedsRedrawing = true;
    DiffGraph->Refresh();
}

void WinDifference::ChkShowGrid_Action()
{
    DiffGraph->ShowGridH = ChkShowGrid->isChecked();
    DiffGraph->ShowGridV = ChkShowGrid->isChecked();
    RedrawGraph();
}

// The dialog starts from the selector's present colour, and its result isn't looked at. If the
// colour comes back unchanged, the callers just apply the same one again.
bool WinDifference::PickColor(ColorSelector* selector, const char* prompt, Color& picked)
{
    picked = selector->RctColor()->FillColor;
    platform().SelectColor(picked, prompt);
    selector->RctColor()->SetFillColor(picked);
    return true;
}

bool WinDifference::CSelBackground_MouseDown(int, int)
{
    Color c;
    PickColor(CSelBackground, "Select the background color", c);
    DiffGraph->ScaleLineRectFillColor = c;
    RedrawGraph();
    return true;
}

bool WinDifference::CSelGrid_MouseDown(int, int)
{
    Color c;
    PickColor(CSelGrid, "Select the grid color", c);
    DiffGraph->GridLineColor = c;
    DiffGraph->AxesColor = c;
    RedrawGraph();
    return true;
}

bool WinDifference::CSelLine_MouseDown(int, int)
{
    Color c;
    PickColor(CSelLine, "Select the line color", c);
    // Kept in the member as well, because SelectTest builds a new curve for each row and takes its
    // colour from there. The curve now on display is changed through group 0, which doesn't exist
    // until a row has been shown.
    LineColor = c;
    if (!DiffGraph->DataGroups.empty()) {
        DiffGraph->DataGroups[0].LineColor = c;
        RedrawGraph();
    }
    return true;
}

void WinDifference::UpDownArrows3_Up()
{
    const int64_t width = TruncateToInt64(ValLocal(S(FldLineWidth->text())));
    // The arrows stay within 1 to 9: 9 stays 9 going up and 1 stays 1 going down, while a typed 14
    // drops to 9 on Up. They change only the field's text; LineWidth itself is set in
    // FldLineWidth_TextChange.
    FldLineWidth->setText(QString::number(std::min<int64_t>(width + 1, 9)));
}

void WinDifference::UpDownArrows3_Down()
{
    const int64_t width = TruncateToInt64(ValLocal(S(FldLineWidth->text())));
    FldLineWidth->setText(QString::number(std::max<int64_t>(width - 1, 1)));
}

void WinDifference::FldLineWidth_TextChange()
{
    // Stored even with no curve on display, so that the next one SelectTest draws has this width.
    LineWidth = TruncateToInt64(ValLocal(S(FldLineWidth->text())));
    if (!DiffGraph->DataGroups.empty())
        DiffGraph->DataGroups[0].LineWidth = static_cast<double>(LineWidth);
    RedrawGraph();
}

// --- Weights ---

void WinDifference::FldCMCl_LostFocus() { Weight_LostFocus(WeightNamed("FldCMCl"), FldCMCl); }
void WinDifference::FldCMCc_LostFocus() { Weight_LostFocus(WeightNamed("FldCMCc"), FldCMCc); }
void WinDifference::Fld1994kL_LostFocus() { Weight_LostFocus(WeightNamed("Fld1994kL"), Fld1994kL); }
void WinDifference::Fld1994kC_LostFocus() { Weight_LostFocus(WeightNamed("Fld1994kC"), Fld1994kC); }
void WinDifference::Fld1994kH_LostFocus() { Weight_LostFocus(WeightNamed("Fld1994kH"), Fld1994kH); }
void WinDifference::Fld2000kL_LostFocus() { Weight_LostFocus(WeightNamed("Fld2000kL"), Fld2000kL); }
void WinDifference::Fld2000kC_LostFocus() { Weight_LostFocus(WeightNamed("Fld2000kC"), Fld2000kC); }
void WinDifference::Fld2000kH_LostFocus() { Weight_LostFocus(WeightNamed("Fld2000kH"), Fld2000kH); }

void WinDifference::Weight_LostFocus(const WeightField& weight, QLineEdit* field)
{
    double value = 0;
    if (!ReadFieldNumber(S(field->text()), value) || !FiniteAbove(value, 0)) {
        RefuseField(field, this->*weight.Weight, "A weight must be a number greater than 0.");
        return;
    }
    // A weight divides its part of the colour difference, so a tiny one makes the result enormous.
    // A value such as 1e-120 passes the test for more than zero and is caught here.
    if (value < ColorModule::kLeastDifferenceWeight) {
        RefuseField(field, this->*weight.Weight, "A weight below 1e-100 makes the differences too large to hold.");
        return;
    }
    this->*weight.Weight = value;
    // Unlike a threshold, a weight changes the differences themselves, so the whole chain runs
    // again. The specimens' colorimetry doesn't depend on it and is left alone.
    CalculateDeltas();
    CalculatePassFail();
    SelectTest(SelectedTestRow());
}
