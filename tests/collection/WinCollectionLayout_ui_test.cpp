// The collection window's captions, tooltips and layout as the form gives them,
// and how it resizes and repaints.
#include "collection/WinCollectionTestFixture.h"

// Compares a collection window with its form: captions and tooltips, positions at the first size
// and after a resize, column widths, repaint requests and popup fonts. Texts are looked up by
// object name under Content(), while positions are read through the window's members with Place.
// Layout work is pending after construction or a resize, so the geometry tests run processEvents
// before they measure. The expected values are exact, so a moved or reworded control needs its
// table entry changed with it.
TEST_F(WinCollectionTest, EveryCaptionAndTooltipReadsAsTheFormGivesIt)
{
    WinCollection w;
    ShowEveryPage(w);
    // control is the object name to look up; caption and tooltip must match in full, and an empty
    // string demands an empty text.
    struct Text {
        const char* control;
        const char* caption;
        const char* tooltip;
    };
    // Column by column, top to bottom; an empty tooltip means none.
    const Text texts[] = {
        // Title bars and the specimen column.
        {"Label22", "Specimens", ""},
        {"Label21", "Specimen Information", ""},
        {"Label20", "Colorimetry", ""},
        {"LblViewCon", "2\u00B0/D65 Abs.", ""},
        {"Label23", "Properties", ""},
        {"TxtTotalSpecimens", "0 Specimens", ""},
        {"BtnAddSpecimen", "+", "Add a specimen manually"},
        {"Label16", "Collection Note", ""},
        // Specimen information.
        {"StaticText861", "Identifier 1:", ""},
        {"StaticText86", "Identifier 2:", ""},
        {"Label17", "Identifier 3:", ""},
        {"StaticText8611", "Material:", ""},
        {"StaticText86111", "Manufacturer:", ""},
        {"StaticText861111", "Model:", ""},
        {"StaticText8611111", "Production Date:", ""},
        {"StaticText86111111", "Serial Number:", ""},
        {"StaticText861111111", "Originator:", ""},
        {"StaticText8611111111", "Creation Date:", ""},
        {"StaticText86111111111", "Surface:", ""},
        {"StaticText861111111111", "Note:", ""},
        {"StaticText8612", "Instrument:", ""},
        {"StaticText861213", "Instr. Serial:", ""},
        {"StaticText86121", "Spectrum Type:", ""},
        {"StaticText861211", "Geometry:", ""},
        {"StaticText8612111", "Aperture:", ""},
        {"StaticText86121111", "Filter:", ""},
        {"StaticText861211111", "Light Source:", ""},
        {"StaticText8612111111", "Measurements:", ""},
        {"StaticText86121111111", "Backing:", ""},
        {"StaticText861211111111", "Meas. Note:", ""},
        {"BtnEdit", "Edit", "Lock/Unlock editing of Specimen Information"},
        // Colorimetry: the captions' first character is the increment sign.
        {"GrpDifferences", "Differences", ""},
        {"Label1", "\u2206Eab", ""},
        {"LbldEab", "0.00", ""},
        {"Label13", "\u2206E94", ""},
        {"LbldE94", "0.00", ""},
        {"Label2", "\u2206E2000", ""},
        {"LbldE2000", "0.00", ""},
        {"Label3", "\u2206ECMC", ""},
        {"LbldECMC", "0.00", ""},
        {"Label14", "RMSD", ""},
        {"LblRMSE", "0.00", ""},
        {"BtnAppendAverage", "Append Average to List", ""},
        // The page buttons and the conditions page.
        {"BvlChromaticity", "Colorimetry", "Colorimetry properties"},
        {"BvlGraph", "Graph", "Spectral graph properties"},
        {"BvlList", "List", "Specimen list properties"},
        {"BvlTranspose", "Transpose", "Transpose specimens"},
        {"StaticText30", "Viewing Conditions", ""},
        {"StaticText28", "Observer", ""},
        {"StaticText29", "Illuminant", ""},
        {"StaticText211", "Custom Light Specimen", ""},
        {"ChkRelative", "Relative Spectral Reference", "Selects emissive-monitor relative calculations"},
        {"StaticText21", "Reference Specimen", ""},
        {"StaticText22", "Light Measurement Units", ""},
        {"StaticText25", "Light", ""},
        {"StaticText24", "Monitor", ""},
        {"StaticText23", "CIECAM02", ""},
        {"StaticText12", "Ambient Luminance", ""},
        {"FldCIECAM02La", "200", "Adapting field luminance"},
        {"StaticText39", "Surround", ""},
        {"StaticText26", "RGB Space", ""},
        // Graph page.
        {"StaticText191", "Vertical Axis", ""},
        {"ChkAutoScaling", "Auto scaling", ""},
        {"ChkShowMean", "Show Mean", ""},
        {"ChkDataDisplay", "Show 1 nm data", "Graph 1 nm interpolated data"},
        {"ChkShowGrid", "Grid", "Show spectrum graph grid"},
        {"StaticText19", "Background", ""},
        {"StaticText20", "Line", ""},
        {"RdoLine", "", "Graph drawn with swatch color"},
        {"RdoSpecimen", "Specimen", "Graph drawn with specimen's color"},
        {"FldLineWidth", "2", ""},
        {"StaticText3", "Width", ""},
        {"StaticText43", "Emissive Scaling", ""},
        {"Label24", "Chromaticity Graph", ""},
        // List columns page.
        {"BtnUnsort", "Unsort", ""},
        {"StaticText40", "Number of Columns to Add:", ""},
        {"TxtCol3", "Column 1:", ""},
        {"TxtCol4", "Column 2:", ""},
        {"TxtCol5", "Column 3:", ""},
        {"TxtCol6", "Column 4:", ""},
        {"TxtCol7", "Column 5:", ""},
        {"TxtCol8", "Column 6:", ""},
        {"TxtCol9", "Column 7:", ""},
        // Transposition page.
        {"Label6", "Transpose:", ""},
        {"Label18", "Original Target Dimensions", ""},
        {"Label4", "Columns:", ""},
        {"Label5", "Rows:", ""},
        {"Label19", "Change Measurement Order", ""},
        {"BtnTranspose", "Transpose", ""},
    };
    // Reads the visible text of whichever kind of control was found. QAbstractButton covers push
    // buttons, check boxes and radio buttons alike. The four classes do not derive from one
    // another, so the order of the casts does not matter.
    const auto captionOf = [](const QWidget* c) -> QString {
        if (auto* l = qobject_cast<const QLabel*>(c))
            return l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(c))
            return b->text();
        if (auto* g = qobject_cast<const QGroupBox*>(c))
            return g->title();
        // A line edit counts by its contents, so the table also fixes starting values such as
        // "200" for FldCIECAM02La and "2" for FldLineWidth.
        if (auto* f = qobject_cast<const QLineEdit*>(c))
            return f->text();
        // No table entry has this text, so a control of another kind fails the comparison instead
        // of passing as an empty caption.
        return QStringLiteral("(no caption)");
    };
    for (const Text& t : texts) {
        // The checks are the same lines for each entry, so the trace is what names the control in
        // a failure.
        SCOPED_TRACE(t.control);
        // findChild searches all levels below Content(), so it does not matter which page or panel
        // holds the control. Asking for a plain QWidget leaves its kind open.
        const QWidget* c = w.Content()->findChild<QWidget*>(QString::fromLatin1(t.control));
        // ASSERT ends the test here, because a renamed or removed control gives null and the lines
        // below would dereference it.
        ASSERT_NE(c, nullptr);
        // toStdString gives UTF-8, which is what the escaped increment and degree signs in the
        // table are compared with.
        EXPECT_EQ(captionOf(c).toStdString(), t.caption);
        EXPECT_EQ(c->toolTip().toStdString(), t.tooltip);
    }
    // The tooltips of the controls that carry no caption.
    const std::pair<const char*, const char*> tips[] = {
        {"FldDescription", "Collection description."},
        {"FldInfoNotes", "Specimen note."},
        {"FldAcquireNotes", "Specimen acquisition note."},
        {"PopObserver", "Selects the Standard Observer for colorimetric calculations"},
        {"PopIlluminant", "Selects the Standard Illuminant for colorimetric calculations"},
        {"PopLightUnits", "Selects emissive-light photometric lux or radiometric mW/(m^2) display"},
        {"PopMonitorUnits", "Selects emissive-monitor photometric cd/m^2 or radiometric mW/(m^2 sr) display"},
        {"SldLa", "Adapting field luminance"},
        {"PopViewCond", "Sample surround brightness"},
        {"PopRGBSpace", ""},
        {"PopYAxisScaling", "Vertical axis scaling"},
        {"PopEmisLightScale", "Scaling method"},
    };
    // PopRGBSpace stands in this table with an empty text, so gaining a tooltip would fail as
    // well.
    for (const auto& [control, tip] : tips) {
        SCOPED_TRACE(control);
        const QWidget* c = w.Content()->findChild<QWidget*>(QString::fromLatin1(control));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->toolTip().toStdString(), tip);
    }
}

TEST_F(WinCollectionTest, ControlsStandWhereTheFormPutsThem)
{
    WinCollection w;
    QApplication::processEvents();
    // One or more controls from each area of the window stand for their neighbours. These
    // rectangles are also the starting point for the resize test, which expects shifts from them.
    const std::pair<QWidget*, QRect> places[] = {
        {w.ColorPatch1, QRect(30, 26, 171, 216)},     {w.SpectrumGraph, QRect(233, 14, 500, 240)},
        {w.GraphChromaticity, QRect(754, 14, 256, 256)}, {w.LstId, QRect(13, 288, 215, 367)},
        {w.Rectangle3, QRect(10, 267, 220, 18)},      {w.Label22, QRect(20, 267, 178, 18)},
        {w.Rectangle6, QRect(805, 285, 3, 465)},      {w.FldProdDate, QRect(336, 388, 120, 18)},
        {w.FldInfoNotes, QRect(306, 481, 145, 40)},   {w.BtnEdit, QRect(318, 722, 55, 22)},
        {w.LstColorimetry, QRect(463, 288, 335, 285)}, {w.Label14, QRect(585, 654, 40, 20)},
        {w.PnlProperties, QRect(811, 308, 195, 440)}, {w.BvlGraph, QRect(871, 288, 39, 20)},
        {w.PopIlluminant, QRect(911, 352, 85, 16)},   {w.LblViewCon, QRect(600, 267, 135, 18)},
    };
    for (const auto& [control, rect] : places)
        EXPECT_EQ(Place(w, control), rect) << control->objectName().toStdString();
}

// The information column's one-line fields, popup and combo boxes are all 120
// by 18; Production Date stands 5 right of the rest and 3 above its label.
TEST_F(WinCollectionTest, TheInformationFieldsStandInOneColumnWithProductionDateSetRight)
{
    WinCollection w;
    QApplication::processEvents();
    // Just the top left corners are listed; the common size of 120 by 18 is added in the loop.
    const std::pair<QWidget*, QPoint> fields[] = {
        {w.FldIdentifier1, {331, 289}}, {w.FldIdentifier2, {331, 306}}, {w.FldIdentifier3, {331, 323}},
        {w.FldMaterial, {331, 340}},    {w.FldManufacturer, {331, 357}}, {w.FldModel, {331, 374}},
        {w.FldProdDate, {336, 388}},    {w.FldSerialNum, {331, 408}},    {w.FldOriginator, {331, 425}},
        {w.FldCreated, {331, 442}},     {w.CmbSurface, {331, 461}},      {w.FldInstrument, {331, 521}},
        {w.FldInstrSerNum, {331, 538}}, {w.PopType, {331, 556}},         {w.FldGeometry, {331, 572}},
        {w.FldAperture, {331, 589}},    {w.FldFilter, {331, 606}},       {w.FldLightSource, {331, 623}},
        {w.FldNMeasure, {331, 640}},    {w.CmbBacking, {331, 659}},
    };
    for (const auto& [field, topLeft] : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QRect place = Place(w, field);
        EXPECT_EQ(place, QRect(topLeft, QSize(120, 18)));
        // The right edge is x plus width, since QRect::right() gives one less. 331 + 120 is 451,
        // and Production Date ends at 336 + 120, which is 456.
        EXPECT_EQ(place.x() + place.width(), field == w.FldProdDate ? 456 : 451);
    }
    // The field's top is at 388, so its label must start at 391.
    EXPECT_EQ(Place(w, w.StaticText8611111).y() - Place(w, w.FldProdDate).y(), 3);
}

TEST_F(WinCollectionTest, ResizingMovesTheRightColumnsAndStretchesTheList)
{
    WinCollection w;
    QApplication::processEvents();
    // Compared with the places in the test above, the list grows from 215 by 367 to 315 by 407, so
    // it takes up the full 100 of extra width and 40 of extra height.
    w.Content()->resize(1120, 800);
    QApplication::processEvents();
    EXPECT_EQ(Place(w, w.LstId), QRect(13, 288, 315, 407));
    EXPECT_EQ(Place(w, w.Rectangle3), QRect(10, 267, 320, 18));
    EXPECT_EQ(Place(w, w.Rectangle2), QRect(335, 267, 220, 18));
    // The columns to the right of the list move by the same 100 and keep their size: this bar goes
    // from 805 to 905, the material field from 331 to 431 and the properties panel from 811 to
    // 911.
    EXPECT_EQ(Place(w, w.Rectangle6), QRect(905, 285, 3, 465));
    EXPECT_EQ(Place(w, w.FldMaterial), QRect(431, 340, 120, 18));
    EXPECT_EQ(Place(w, w.PnlProperties), QRect(911, 308, 195, 440));
    EXPECT_EQ(Place(w, w.FldDescription), QRect(16, 737, 210, 50));
    // The graph above the list neither moves nor stretches.
    EXPECT_EQ(Place(w, w.SpectrumGraph), QRect(233, 14, 500, 240));
    EXPECT_EQ(Place(w, w.Rectangle8), QRect(10, 285, 3, 465));
}

TEST_F(WinCollectionTest, IdentifierColumnTakesTheRestOfTheListAndCanBeDragged)
{
    WinCollection w;
    QApplication::processEvents();
    // Column 0 takes 22 and column 2 is hidden, so the identifier column gets the rest of the
    // viewport. Measuring against the viewport leaves out the frame and any scroll bar.
    EXPECT_EQ(w.LstId->columnWidth(1), w.LstId->viewport()->width() - 22);
    // Interactive lets the user drag the column. Qt's Stretch mode would fill the space by itself
    // but block dragging, so the window has to set the width itself.
    EXPECT_EQ(w.LstId->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    w.Content()->resize(1120, 760);
    QApplication::processEvents();
    // The width must be worked out again after a resize, as an interactive column does not follow
    // the viewport.
    EXPECT_EQ(w.LstId->columnWidth(1), w.LstId->viewport()->width() - 22);
    EXPECT_EQ(w.LstId->columnWidth(0), 22);
    // Column 2 holds the specimen index of each row, which the list needs but does not show.
    EXPECT_TRUE(w.LstId->isColumnHidden(2));
}

TEST_F(WinCollectionTest, PaintingAnyPartOrDeactivatingAsksBothGraphsForAFullRedraw)
{
    WinCollection w;
    QApplication::processEvents();
    // Both flags are cleared after the first events have run, so a true value below can come only
    // from the repaint.
    w.SpectrumGraph->NeedsRedrawing = false;
    w.GraphChromaticity->NeedsRedrawing = false;
    // The graphs end at y 254 and 270, well above this 4 by 4 patch. repaint() paints at once, so
    // the flags can be read without running events.
    w.Content()->repaint(QRect(2, 740, 4, 4));  // far from both graphs
    EXPECT_TRUE(w.SpectrumGraph->NeedsRedrawing);
    EXPECT_TRUE(w.GraphChromaticity->NeedsRedrawing);

    // Cleared again, or the flags set by the repaint would make the deactivation check pass by
    // themselves.
    w.SpectrumGraph->NeedsRedrawing = false;
    w.GraphChromaticity->NeedsRedrawing = false;
    // The handler is called directly, so the result does not depend on how the desktop passes
    // focus between windows.
    w.Event_Deactivate();
    EXPECT_TRUE(w.SpectrumGraph->NeedsRedrawing);
    EXPECT_TRUE(w.GraphChromaticity->NeedsRedrawing);
}

TEST_F(WinCollectionTest, EveryPopupListsItsRowsInTheFormsFont)
{
    WinCollection w;
    QApplication::processEvents();
    for (int page = 0; page < w.PnlProperties->count(); ++page) {
        // Popups on a page that is not current count as hidden and could not be opened, so each
        // page is brought to the front in turn.
        w.PnlProperties->setCurrentIndex(page);
        for (QComboBox* popup : w.Content()->findChildren<QComboBox*>()) {
            // Skips the popups of the other pages. One that stands outside the panel is not
            // skipped and is tested again for each page.
            if (!popup->isVisibleTo(&w))
                continue;
            SCOPED_TRACE(popup->objectName().toStdString());
            EXPECT_EQ(popup->font().pixelSize(), 10);
            EXPECT_EQ(popup->font().stretch(), 92);
            // A popup may be disabled in the window's starting state; enabling it lets its list be
            // opened and checked like the others.
            popup->setEnabled(true);
            popup->showPopup();
            // Opening the list may leave events pending, which are handled before its visibility
            // and fonts are read.
            QApplication::processEvents();
            EXPECT_TRUE(popup->view()->isVisible());
            // The list opens in a window of its own, so the combo box's font has to reach both the
            // view and that window; each is checked.
            EXPECT_EQ(popup->view()->font(), popup->font());
            EXPECT_EQ(popup->view()->window()->font(), popup->font());
            // Closes this list before the next one opens, so that two are not open at the same
            // time.
            popup->hidePopup();
        }
    }
}
