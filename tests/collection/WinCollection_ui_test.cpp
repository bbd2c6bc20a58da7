/*
 * Checks how a WinCollection window looks and behaves right after construction, using a fresh
 * window in each test. Constructing the window is enough to run its open event, so anything a test
 * wants picked up from the shared application object has to be set before that point. Most tests
 * then read control texts, indices and flags and compare them with the window's own state.
 * Property pages other than the first get their controls only when first shown, so tests that
 * touch them depend on ShowEveryPage or on a page switch, and the last test follows that late
 * creation step by step.
 */
#include "collection/WinCollectionTestFixture.h"

#include <QItemSelectionModel>

TEST_F(WinCollectionTest, CreatesEveryControlOnceUnderItsName)
{
    WinCollection w;
    // The property pages build their controls on first display, so without this call the lookups
    // for controls on pages 1 to 3 would find nothing.
    ShowEveryPage(w);
    const char* names[] = {
        "Rectangle4", "Label23", "Rectangle2", "Label21", "TxtTotalSpecimens", "Rectangle3", "Label22",
        "GrpDifferences", "Label1", "Label2", "Label13", "Label3", "Label14", "LbldEab", "LbldE2000", "LbldE94",
        "LbldECMC", "LblRMSE", "SpectrumGraph", "GraphChromaticity", "BtnAppendAverage", "ColorPatch1",
        "Rectangle5", "Rectangle8", "FldDescription", "Label16", "BtnAddSpecimen", "LstId", "Rectangle7", "BtnEdit",
        "FldInfoNotes", "FldAcquireNotes", "FldInstrument", "FldInstrSerNum", "PopType", "FldGeometry",
        "FldAperture", "FldFilter", "FldLightSource", "FldNMeasure", "CmbBacking", "StaticText8612",
        "StaticText861213", "StaticText86121", "StaticText861211", "StaticText8612111", "StaticText86121111",
        "StaticText861211111", "StaticText8612111111", "StaticText86121111111", "StaticText861211111111",
        "FldIdentifier1", "CmbSurface", "FldCreated", "FldOriginator", "FldSerialNum", "FldProdDate", "FldModel",
        "FldManufacturer", "FldMaterial", "FldIdentifier3", "FldIdentifier2", "StaticText8611111",
        "StaticText86111111", "StaticText861111111", "StaticText8611111111", "StaticText861111111111", "Label17",
        "StaticText86", "StaticText861", "StaticText8611", "StaticText86111", "StaticText861111",
        "StaticText86111111111", "LstColorimetry", "Rectangle1", "Label20", "LblViewCon", "PnlProperties",
        "PopObserver", "PopLightUnits", "PopMonitorUnits", "PopViewCond", "PopRGBSpace", "ChkRelative",
        "StaticText22", "StaticText39", "FldCIECAM02La", "StaticText12", "Separator4", "StaticText23", "SldLa",
        "Separator5", "StaticText26", "StaticText29", "StaticText30", "StaticText28", "StaticText21",
        "StaticText211", "FldCustomIlluminant", "FldRelative", "Separator8", "StaticText25", "StaticText24",
        "Separator9", "PopIlluminant", "RdoSpecimen", "RdoLine", "CSelBackground", "CSelLine", "ChkShowGrid",
        "StaticText3", "FldLineWidth", "UpDownArrows3", "StaticText19", "Separator3", "StaticText43",
        "PopEmisLightScale", "ChkDataDisplay", "CSelGrid", "StaticText191", "ChkAutoScaling", "PopYAxisScaling",
        "Separator12", "Separator6", "Separator2", "Separator1", "StaticText20", "StaticText40", "PopCol9",
        "TxtCol3", "TxtCol4", "TxtCol5", "TxtCol6", "TxtCol7", "TxtCol9", "BtnUnsort", "Separator11", "PopCol7",
        "PopCol6", "PopCol5", "PopCol4", "TxtCol8", "PopCol3", "PopNCol", "PopCol8", "Label18", "Label4", "Label5",
        "TxtCols", "TxtRows", "Label19", "PopTransposeOrientation", "Label6", "PopTransposeSelect", "BtnTranspose",
        "Label24", "Separator13", "PopChromaGraph", "ChkShowMean", "BvlTranspose", "BvlList", "BvlGraph",
        "BvlChromaticity", "Rectangle6"};
    // Pins the length of the name list, so an entry dropped or added by accident is noticed even
    // when every remaining name is still found.
    ASSERT_EQ(std::size(names), 165u);
    for (const char* name : names) {
        // The colour selectors' own inner rectangles are parts of those controls.
        int found = 0;
        // findChildren searches the whole tree below the content widget and matches the object
        // name exactly. The cast filters by class: a ColorRectangle with a listed name is skipped,
        // while a widget of another class counts.
        for (QWidget* c : w.Content()->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (!qobject_cast<ColorRectangle*>(c))
                ++found;
        // Exactly one is required, so both a missing control (0) and a duplicate (2) fail. EXPECT
        // lets the loop go on and report every bad name in one run.
        EXPECT_EQ(found, 1) << name;
    }
    // Looks up by class as well as name and compares pointers, which proves that the public member
    // refers to the very widget in the tree and not to a second one with equal properties.
    EXPECT_EQ(w.findChild<QToolButton*>("BtnEdit"), w.BtnEdit);
    EXPECT_EQ(w.findChild<CustomListBoxCollection*>("LstId"), w.LstId);
    EXPECT_EQ(w.findChild<CustomListBoxColllectionInspector*>("FldRelative"), w.FldRelative);
}

TEST_F(WinCollectionTest, OpensAsAnEmptyCollectionAtItsMinimumSize)
{
    WinCollection w;
    // Lets events already queued by construction be delivered before titles and sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(WindowName(&w), "Untitled");
    // windowTitle() returns the raw text with the [*] placeholder; Qt puts an asterisk there on
    // screen only while the window is flagged as modified.
    EXPECT_EQ(w.windowTitle(), "Untitled[*]");  // the place of the unsaved-changes mark
    EXPECT_EQ(w.ContentWidth(), 1020);
    EXPECT_EQ(w.ContentHeight(), 760);
    // The minimum equals the opening size of 1020 by 760, so the content can grow from here but
    // not shrink.
    EXPECT_EQ(w.Content()->minimumSize(), QSize(1020, 760));
    EXPECT_TRUE(w.Collection().spec.empty());
    EXPECT_EQ(w.RowCount(), 0);
    EXPECT_FALSE(w.ListModified());
    EXPECT_FALSE(w.EnableSave);
    EXPECT_TRUE(w.CollectionFile().isEmpty());
    EXPECT_EQ(w.TxtTotalSpecimens->text(), "0 Specimens");
    // This is the ObsIllum text, "2°/D65", followed by " Abs.".
    EXPECT_EQ(w.LblViewCon->text(), QString::fromUtf8("2\u00B0/D65 Abs."));
    EXPECT_EQ(w.Label22->text(), "Specimens");
    EXPECT_EQ(w.Label21->text(), "Specimen Information");
    EXPECT_EQ(w.Label20->text(), "Colorimetry");
    EXPECT_EQ(w.Label23->text(), "Properties");
    EXPECT_EQ(w.Label16->text(), "Collection Note");
    EXPECT_EQ(w.BtnAddSpecimen->text(), "+");
    EXPECT_EQ(w.BtnAddSpecimen->toolTip(), "Add a specimen manually");
    EXPECT_EQ(w.FldDescription->toolTip(), "Collection description.");

    // The list: swatch, identifier and a hidden index column.
    EXPECT_EQ(w.ListModel()->columnCount(), 3);
    EXPECT_EQ(w.ListModel()->Headings(), QStringList({" ", "ID1", ""}));
    EXPECT_EQ(w.LstId->columnWidth(0), 22);
    // Column 2 still counts in columnCount(), which is why three columns are expected although two
    // are visible.
    EXPECT_TRUE(w.LstId->isColumnHidden(2));
    EXPECT_EQ(w.ListModel()->rowCount(), 0);
    EXPECT_EQ(w.LstId->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(WinCollectionTest, OpenEventTakesTheCollectionDefaults)
{
    WinCollection w;
    // No explicit call comes before this check: the flag shows that construction has already run
    // the open event.
    EXPECT_TRUE(w.CollectionOpened);
    EXPECT_EQ(w.ColNumSort.size(), 10u);
    for (bool numeric : w.ColNumSort)
        EXPECT_FALSE(numeric);
    EXPECT_EQ(w.Conditions().observerindex, 0);
    // Index 4 stands for D65 in the illuminant list, which the ObsIllum text on the next line
    // confirms.
    EXPECT_EQ(w.Conditions().illuminantindex, 4);
    EXPECT_EQ(w.ObsIllum, "2\u00B0/D65");
    // 401 fits one value per nanometre over the graph's default range with both ends counted: 780
    // - 380 + 1.
    EXPECT_EQ(w.Conditions().CurrentIlluminant.size(), 401u);
    EXPECT_EQ(w.Conditions().LuminanceAmbient, 200);
    // Exact comparison of doubles works here because the value is expected to be stored just as
    // written, without arithmetic that could round it.
    EXPECT_EQ(w.Conditions().Ccoef, 0.69);
    EXPECT_EQ(w.Conditions().ChromInductFactor, 1.0);
    EXPECT_EQ(w.Conditions().DegreeOfAdapt, 1.0);
    for (double k : {w.kL94, w.kC94, w.kH94, w.kL2000, w.kC2000, w.kH2000, w.CMCl, w.CMCc})
        EXPECT_EQ(k, 1);
    // All three must exist before the next check means anything: with one null pointer, the two
    // reference objects would also compare as different.
    ASSERT_TRUE(w.Conditions().RelSpec && w.Conditions().RelRefSpec && w.Conditions().CustomIlluminant);
    EXPECT_NE(w.Conditions().RelSpec, w.Conditions().RelRefSpec);
    EXPECT_FALSE(w.Conditions().RelCalculate);
    EXPECT_FALSE(w.Conditions().RelRefCalculate);
    EXPECT_FALSE(w.DrawWithOriginalData);
    EXPECT_EQ(w.SpecGridColor, Color(240, 240, 240));
    EXPECT_EQ(w.SpectrumLineWidth, 2);
    EXPECT_EQ(w.mags, (std::vector<double>{0.25, 0.3333, 0.5, 0.6667, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 7.5, 10}));

    const auto* sg = w.SpectrumGraph;
    EXPECT_FALSE(sg->MagEnabledH);
    // Counting from zero, entry 4 of the mags list checked above is 1.
    EXPECT_EQ(sg->MagnificationIndex, 4);
    EXPECT_EQ(sg->DefaultScaleMinH, 380);
    EXPECT_EQ(sg->DefaultScaleMaxH, 780);
    EXPECT_EQ(sg->DefaultScaleDivMajorH, 100);
    EXPECT_EQ(sg->DefaultScaleDivMinorH, 10);
    EXPECT_EQ(sg->TickMarkLabelFormatV, "-0");
    EXPECT_TRUE(sg->ShowGridH);
    EXPECT_EQ(sg->GridLineColor, Color(240, 240, 240));
    const auto* cg = w.GraphChromaticity;
    EXPECT_EQ(cg->ScaleLabelH, "a*");
    EXPECT_EQ(cg->ScaleLabelV, "b*");
    EXPECT_EQ(cg->DefaultScaleMinV, -128);
    EXPECT_EQ(cg->DefaultScaleMaxV, 127);
    EXPECT_TRUE(cg->ShowBackgroundImage);
    // Both graphs are left marked for redrawing after opening, since their scales and colours have
    // just been set.
    EXPECT_TRUE(sg->NeedsRedrawing);
    EXPECT_TRUE(cg->NeedsRedrawing);

    // A second Open event changes nothing.
    w.Collection().Conditions.LuminanceAmbient = 50;
    // The 50 written above differs from the default of 200, so a repeated initialisation would
    // show up as a reset value. Keeping the old pointer also reveals a RelSpec that was replaced
    // by an equal new object.
    auto rel = w.Conditions().RelSpec;
    w.Event_Open();
    EXPECT_EQ(w.Conditions().LuminanceAmbient, 50);
    EXPECT_EQ(w.Conditions().RelSpec, rel);
}

TEST_F(WinCollectionTest, OpenEventCopiesTheApplicationsCollectionSettings)
{
    // These settings have to be in place before the window is constructed, because the open event
    // copies them at that moment; 1 and 29 select the 10° observer and ID65.
    application->CollObserver = 1;
    application->CollIlluminant = 29;
    application->CollSpecLineWidth = 5;
    application->CollSpecDrawWithOriginalData = true;
    application->CollSpecShowGridV = false;
    application->CollLuminanceAmbient = 64;  // the window keeps its own surround
    application->grgbname = "sRGB";
    // The application holds the inverse of the gamma, while the window's conditions hold the gamma
    // itself, so 1 / 2.2 here has to come back as 2.2 below.
    application->ginvgamma = 1 / 2.2;
    WinCollection w;
    EXPECT_EQ(w.ObsIllum, "10\u00B0/ID65");
    ASSERT_EQ(w.Conditions().CurrentIlluminant.size(), 401u);
    // Samples indices 0, 100, 200, 300 and 400, which covers both ends of the 401 values. The size
    // assertion above keeps the last access in range.
    for (std::size_t i = 0; i < 401; i += 100)
        EXPECT_EQ(w.Conditions().CurrentIlluminant[i], ColorModule::gcillum.at(29, i));
    EXPECT_EQ(w.SpectrumLineWidth, 5);
    EXPECT_TRUE(w.DrawWithOriginalData);
    EXPECT_FALSE(w.SpectrumGraph->ShowGridV);
    // Stays at the window's default although the application says 64, so this setting is
    // deliberately left out of the copying.
    EXPECT_EQ(w.Conditions().LuminanceAmbient, 200);
    EXPECT_EQ(w.Conditions().RGBspace, "sRGB");
    // Inverting 1 / 2.2 may not give exactly 2.2 in floating point, hence the small tolerance.
    EXPECT_NEAR(w.Conditions().mgamma, 2.2, 1e-12);
}

TEST_F(WinCollectionTest, TheSidePanelShowsTheWindowsConditionsOnceItIsShown)
{
    // No activation has reached the window yet: showing it is enough.
    application->CollObserver = 1;
    application->CollIlluminant = 6;  // E
    application->grgbname = "sRGB";
    WinCollection w;
    // Establishes the precondition: were the window active, the values below could have come from
    // its activation handler and not from being shown.
    EXPECT_FALSE(w.isActiveWindow());
    EXPECT_EQ(w.PopObserver->currentIndex(), 1);
    EXPECT_EQ(w.PopIlluminant->currentText(), "E");
    EXPECT_EQ(w.PopRGBSpace->currentText(), "sRGB");
}

TEST_F(WinCollectionTest, SpecimenInformationStartsEmptyAndLocked)
{
    WinCollection w;
    // The numeric suffixes of the member names do not follow the order of the captions, so this
    // table is the place to see which label belongs to which field.
    const std::pair<QLabel*, const char*> labels[] = {
        {w.StaticText861, "Identifier 1:"},   {w.StaticText86, "Identifier 2:"},
        {w.Label17, "Identifier 3:"},         {w.StaticText8611, "Material:"},
        {w.StaticText86111, "Manufacturer:"}, {w.StaticText861111, "Model:"},
        {w.StaticText8611111, "Production Date:"}, {w.StaticText86111111, "Serial Number:"},
        {w.StaticText861111111, "Originator:"}, {w.StaticText8611111111, "Creation Date:"},
        {w.StaticText86111111111, "Surface:"}, {w.StaticText861111111111, "Note:"},
        {w.StaticText8612, "Instrument:"},    {w.StaticText861213, "Instr. Serial:"},
        {w.StaticText86121, "Spectrum Type:"}, {w.StaticText861211, "Geometry:"},
        {w.StaticText8612111, "Aperture:"},   {w.StaticText86121111, "Filter:"},
        {w.StaticText861211111, "Light Source:"}, {w.StaticText8612111111, "Measurements:"},
        {w.StaticText86121111111, "Backing:"}, {w.StaticText861211111111, "Meas. Note:"}};
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), QString::fromUtf8(text));

    for (LineTextField* f : {w.FldIdentifier1, w.FldIdentifier2, w.FldIdentifier3, w.FldMaterial, w.FldManufacturer,
                         w.FldModel, w.FldProdDate, w.FldSerialNum, w.FldOriginator, w.FldCreated, w.FldInstrument,
                         w.FldInstrSerNum, w.FldGeometry, w.FldAperture, w.FldFilter, w.FldLightSource,
                         w.FldNMeasure}) {
        // Printing the object name tells which field of the loop failed.
        EXPECT_TRUE(f->isReadOnly()) << f->objectName().toStdString();
        EXPECT_TRUE(f->text().isEmpty());
    }
    EXPECT_TRUE(w.FldInfoNotes->isReadOnly());
    EXPECT_TRUE(w.FldAcquireNotes->isReadOnly());
    EXPECT_EQ(w.FldProdDate->placeholderText(), "YYYY-MM-DD");
    EXPECT_EQ(w.FldCreated->placeholderText(), "YYYY-MM-DD");
    EXPECT_EQ(Rows(w.PopType),
              QStringList({"Emissive-Light", "Emissive-Monitor", "Observer", "Reflective", "Transmissive"}));
    EXPECT_EQ(w.PopType->currentText(), "Emissive-Light");
    EXPECT_EQ(Rows(w.CmbSurface), QStringList({"Matte", "Semigloss", "Gloss"}));
    EXPECT_EQ(w.CmbSurface->currentText(), "Matte");
    EXPECT_EQ(Rows(w.CmbBacking), QStringList({"White", "Black", "Self", "N/A"}));
    EXPECT_EQ(w.CmbBacking->currentText(), "White");
    // The list type is spelled out because a braced list needs one common element type; naming the
    // base class lets pointers to different combo box subclasses stand together.
    for (QComboBox* p : std::initializer_list<QComboBox*>{w.PopType, w.CmbSurface, w.CmbBacking})
        EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(w.BtnEdit->text(), "Edit");
    EXPECT_FALSE(w.BtnEdit->isChecked());

    // Unlocking an empty collection frees no field, as no specimen is shown;
    // locking it marks nothing.
    w.BtnEdit_Action();
    // The first call switches editing on, yet the fields stay locked: being editable takes both
    // this flag and a specimen to show. The second call switches it off again.
    EXPECT_TRUE(w.ToolEditValue);
    EXPECT_TRUE(w.FldMaterial->isReadOnly());
    EXPECT_FALSE(w.PopType->isEnabled());
    w.BtnEdit_Action();
    EXPECT_TRUE(w.FldMaterial->isReadOnly());
    EXPECT_FALSE(w.ListModified());
}

TEST_F(WinCollectionTest, ColorimetryColumnStartsHidden)
{
    WinCollection w;
    EXPECT_EQ(w.LstColorimetry->rowCount(), 0);
    EXPECT_EQ(w.LstColorimetry->columnCount(), 7);
    // isVisibleTo asks whether the widget would be visible if the window were, so the answer
    // reflects explicit hiding and does not depend on the window being on screen.
    EXPECT_FALSE(w.GrpDifferences->isVisibleTo(&w));
    EXPECT_EQ(w.GrpDifferences->title(), "Differences");
    EXPECT_FALSE(w.BtnAppendAverage->isVisibleTo(&w));
    EXPECT_EQ(w.BtnAppendAverage->text(), "Append Average to List");
    EXPECT_EQ(w.Label1->text(), QString::fromUtf8("\u2206Eab"));
    EXPECT_EQ(w.Label2->text(), QString::fromUtf8("\u2206E2000"));
    EXPECT_EQ(w.Label13->text(), QString::fromUtf8("\u2206E94"));
    EXPECT_EQ(w.Label3->text(), QString::fromUtf8("\u2206ECMC"));
    EXPECT_EQ(w.Label14->text(), "RMSD");
    for (QLabel* v : {w.LbldEab, w.LbldE2000, w.LbldE94, w.LbldECMC, w.LblRMSE})
        EXPECT_EQ(v->text(), "0.00");
    // A child of the group box is hidden and shown along with it, so the difference labels need no
    // visibility handling of their own.
    EXPECT_EQ(w.Label1->parentWidget(), w.GrpDifferences);
}

TEST_F(WinCollectionTest, ConditionsPageShowsTheDefaultConditions)
{
    WinCollection w;
    EXPECT_EQ(w.PnlProperties->count(), 4);
    EXPECT_EQ(w.PnlProperties->currentIndex(), 0);
    EXPECT_EQ(Rows(w.PopObserver), QStringList({QString::fromUtf8("1931 2\u00B0"), QString::fromUtf8("1964 10\u00B0")}));
    EXPECT_EQ(w.PopObserver->currentIndex(), 0);
    // Thirty built-in illuminants take indices 0 to 29 and "Custom" comes last at 30. The position
    // matters, as illuminantindex uses the same numbering: 4 is D65 and 29 is ID65.
    ASSERT_EQ(w.PopIlluminant->count(), 31);
    EXPECT_EQ(w.PopIlluminant->itemText(0), "A");
    EXPECT_EQ(w.PopIlluminant->itemText(19), "LED-B1");
    EXPECT_EQ(w.PopIlluminant->itemText(29), "ID65");
    EXPECT_EQ(w.PopIlluminant->itemText(30), "Custom");
    EXPECT_EQ(w.PopIlluminant->currentText(), "D65");
    EXPECT_EQ(Rows(w.PopRGBSpace), QStringList({"Adobe 1998", "Apple", "HDTV", "SMPTE-C", "sRGB"}));
    EXPECT_EQ(w.PopRGBSpace->currentText(), "Adobe 1998");
    EXPECT_EQ(Rows(w.PopLightUnits), QStringList({"lx", "W/(m^2)"}));
    EXPECT_EQ(Rows(w.PopMonitorUnits), QStringList({"cd/m^2", "W/(m^2 sr)"}));
    EXPECT_EQ(Rows(w.PopViewCond), QStringList({"dark", "dim", "average"}));
    EXPECT_EQ(w.PopViewCond->currentText(), "average");
    EXPECT_EQ(w.ChkRelative->text(), "Relative Spectral Reference");
    EXPECT_FALSE(w.ChkRelative->isChecked());
    EXPECT_EQ(w.SldLa->minimum(), 1);
    EXPECT_EQ(w.SldLa->maximum(), 1000);
    // The slider and the text field below both show LuminanceAmbient, whose default is 200.
    EXPECT_EQ(w.SldLa->value(), 200);
    EXPECT_EQ(w.SldLa->singleStep(), 1);
    EXPECT_EQ(w.SldLa->pageStep(), 20);
    EXPECT_EQ(w.FldCIECAM02La->text(), "200");
    EXPECT_EQ(w.FldCustomIlluminant->rowCount(), 0);
    // Shown since the window was: the reference's empty name.
    ASSERT_EQ(w.FldRelative->rowCount(), 1);
    EXPECT_EQ(w.FldRelative->item(0, 0)->text(), "");
    EXPECT_EQ(w.StaticText211->text(), "Custom Light Specimen");
    EXPECT_EQ(w.StaticText21->text(), "Reference Specimen");
}

TEST_F(WinCollectionTest, GraphListAndTransposePagesShowTheirDefaults)
{
    WinCollection w;
    EXPECT_EQ(Rows(w.PopYAxisScaling), QStringList({"Linear", "Logarithmic"}));
    EXPECT_EQ(w.PopYAxisScaling->currentIndex(), 0);
    // The check box is the inverse of the flag: drawing the original data means not showing 1 nm
    // data, so the default of false gives a checked box.
    EXPECT_EQ(w.ChkDataDisplay->isChecked(), !w.DrawWithOriginalData);
    EXPECT_EQ(w.ChkDataDisplay->text(), "Show 1 nm data");
    EXPECT_TRUE(w.ChkShowGrid->isChecked());
    EXPECT_TRUE(w.RdoLine->isChecked());
    EXPECT_FALSE(w.RdoSpecimen->isChecked());
    EXPECT_TRUE(w.RdoLine->text().isEmpty());
    EXPECT_EQ(w.FldLineWidth->text(), "2");
    EXPECT_EQ(Rows(w.PopEmisLightScale), QStringList({"Maximum of each", "Maximum of all", "560 nm"}));
    EXPECT_EQ(Rows(w.PopChromaGraph), QStringList({"xy", "a*b*", "u*v*", "u'v'", "ac,bc"}));
    EXPECT_FALSE(w.PopChromaGraph->isEnabled());
    // Visibility is asked relative to the page, not the window. A page that is not current is
    // itself hidden, so relative to the window every control on it would count as invisible and
    // the check would prove nothing.
    EXPECT_FALSE(w.ChkAutoScaling->isVisibleTo(w.PnlProperties->widget(1)));
    // Hidden but still checked, so the control's state cannot be judged from what the user sees.
    EXPECT_TRUE(w.ChkAutoScaling->isChecked());
    EXPECT_FALSE(w.ChkShowMean->isVisibleTo(w.PnlProperties->widget(1)));
    for (ColorSelector* sel : std::initializer_list<ColorSelector*>{w.CSelGrid, w.CSelBackground, w.CSelLine}) {
        // The grid selector starts with the window's grid colour, the other two with white.
        EXPECT_EQ(sel->RctColor()->FillColor, sel == w.CSelGrid ? w.SpecGridColor : Color(255, 255, 255));
        EXPECT_EQ(sel->size(), QSize(40, 20));
    }

    // List page: at most seven extra columns, each popup offering the 64 quantities.
    EXPECT_EQ(Rows(w.PopNCol), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
    // In a QComboBox, index -1 means that nothing is selected, which is different from choosing
    // the entry "0".
    EXPECT_EQ(w.PopNCol->currentIndex(), -1);
    EXPECT_EQ(w.StaticText40->text(), "Number of Columns to Add:");
    EXPECT_EQ(w.BtnUnsort->text(), "Unsort");
    // Members are numbered from 3 because the list already has columns 0 to 2, while captions
    // count the extra columns from 1: TxtCol3 reads "Column 1:" and TxtCol9 reads "Column 7:".
    const std::pair<QLabel*, QComboBox*> pairs[] = {{w.TxtCol3, w.PopCol3}, {w.TxtCol4, w.PopCol4},
                                                    {w.TxtCol5, w.PopCol5}, {w.TxtCol6, w.PopCol6},
                                                    {w.TxtCol7, w.PopCol7}, {w.TxtCol8, w.PopCol8},
                                                    {w.TxtCol9, w.PopCol9}};
    int k = 1;
    for (const auto& [label, popup] : pairs) {
        EXPECT_EQ(label->text(), QStringLiteral("Column %1:").arg(k++));
        EXPECT_FALSE(label->isVisibleTo(w.PnlProperties->widget(2)));
        EXPECT_FALSE(popup->isVisibleTo(w.PnlProperties->widget(2)));
        // 64 entries make 63 the last valid index, which is checked below. The fixed positions
        // matter to code that identifies a quantity by its index.
        ASSERT_EQ(popup->count(), 64);
        EXPECT_EQ(popup->currentIndex(), -1);  // no extra column chosen yet
        EXPECT_EQ(popup->itemText(14), "Filter");
        EXPECT_EQ(popup->itemText(15), "X");
        // Differs from entry 15 only in case, so a lookup by text must be case-sensitive to keep
        // "X" and "x" apart.
        EXPECT_EQ(popup->itemText(18), "x");
        EXPECT_EQ(popup->itemText(63), "T:B/Y");
    }

    EXPECT_EQ(Rows(w.PopTransposeSelect), QStringList({"All", "Selected"}));
    EXPECT_EQ(Rows(w.PopTransposeOrientation), QStringList({"Horizontal to Vertical", "Vertical to Horizontal"}));
    EXPECT_TRUE(w.TxtCols->text().isEmpty());
    EXPECT_TRUE(w.TxtRows->text().isEmpty());
    EXPECT_EQ(w.BtnTranspose->text(), "Transpose");
    EXPECT_EQ(w.Label18->text(), "Original Target Dimensions");
    EXPECT_EQ(w.Label19->text(), "Change Measurement Order");
}

TEST_F(WinCollectionTest, BevelButtonsSwitchPagesKeepingOnePressed)
{
    WinCollection w;
    // Lists the buttons in page order, so the position of the true value is the expected page
    // index. The buttons are read afresh at each call.
    auto pressed = [&] {
        return std::vector<bool>{w.BvlChromaticity->isChecked(), w.BvlGraph->isChecked(), w.BvlList->isChecked(),
                                 w.BvlTranspose->isChecked()};
    };
    EXPECT_EQ(pressed(), (std::vector<bool>{true, false, false, false}));
    w.BvlList->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 2);
    EXPECT_EQ(pressed(), (std::vector<bool>{false, false, true, false}));
    // A plain checkable button would pop up on a second click and leave none pressed; here it has
    // to stay down.
    w.BvlList->click();  // the pressed button again keeps its page
    EXPECT_EQ(w.PnlProperties->currentIndex(), 2);
    EXPECT_EQ(pressed(), (std::vector<bool>{false, false, true, false}));
    w.BvlTranspose->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 3);
    w.BvlGraph->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 1);
    w.BvlChromaticity->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 0);
    EXPECT_EQ(pressed(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(WinCollectionTest, HiddenPagesAreMadeWhenFirstShownWithWhatTheWindowWroteMeanwhile)
{
    auto* w = new WinCollection;
    QApplication::processEvents();
    // Searches the widget tree by name and does not read the window's member, so null means that
    // the control does not exist yet. Each call searches anew because the tree grows as pages are
    // made.
    const auto made = [&](const char* name) { return w->Content()->findChild<QWidget*>(QString::fromLatin1(name)); };
    // Starts at 1 because page 0 is the page shown at opening and already has its controls, as the
    // PopObserver check confirms.
    for (int page = 1; page < w->PnlProperties->count(); ++page)
        EXPECT_TRUE(w->PnlProperties->widget(page)->children().isEmpty()) << page;
    EXPECT_NE(made("PopObserver"), nullptr);

    // What the window writes into the graph page's controls while it is not made.
    auto shown = NamedSpecimen("shown");
    shown->SpotColor = Color(10, 20, 30);
    shown->DrawWithSpecColor = true;
    // The order of adding matters: "first" takes row 0 and "shown" row 1, the row selected next.
    // The colour checks further down would fail if the other specimen were used.
    w->AddSpecimen(NamedSpecimen("first"));
    w->AddSpecimen(shown);
    w->LstId->selectionModel()->select(w->ListModel()->index(1, 1),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->YAxisScaling = 1;
    w->DrawWithOriginalData = false;
    w->SpecGridColor = Color(1, 2, 3);
    // Runs with the graph page still unmade. The two null checks that follow show that activation
    // does not create the page as a side effect.
    w->Event_Activate();
    EXPECT_EQ(made("CSelLine"), nullptr);
    EXPECT_EQ(made("PopYAxisScaling"), nullptr);

    w->BvlGraph->click();
    // Must abort on failure, since the lines below dereference controls that exist only once the
    // page is made.
    ASSERT_NE(made("CSelLine"), nullptr);
    // The colour comes from the selected specimen, as its DrawWithSpecColor is true; for the same
    // reason RdoSpecimen is checked, although RdoLine is the default.
    EXPECT_EQ(w->CSelLine->RctColor()->FillColor, Color(10, 20, 30));
    EXPECT_TRUE(w->RdoSpecimen->isChecked());
    EXPECT_FALSE(w->RdoLine->isChecked());
    // Index 1 is "Logarithmic", taken from the YAxisScaling value set before the page existed.
    EXPECT_EQ(w->PopYAxisScaling->currentIndex(), 1);
    EXPECT_TRUE(w->ChkDataDisplay->isChecked());
    EXPECT_EQ(w->CSelGrid->RctColor()->FillColor, Color(1, 2, 3));
    // Made on a page already shown: shown with it, but for those the form hides.
    EXPECT_TRUE(w->ChkShowGrid->isVisible());
    EXPECT_FALSE(w->ChkAutoScaling->isVisible());
    EXPECT_EQ(made("PopNCol"), nullptr);  // each page by itself

    // Its handlers are bound once it is made.
    w->ChkShowGrid->click();
    // The box starts checked, so a single click turns the grid off; seeing that in the graph
    // proves the handler is connected.
    EXPECT_FALSE(w->SpectrumGraph->ShowGridH);
    // Changes the page directly, without a bevel button, so creation has to hang on the page
    // change and not on the button's handler.
    w->PnlProperties->setCurrentIndex(2);  // any road to the page makes it
    ASSERT_NE(made("PopNCol"), nullptr);
    EXPECT_TRUE(w->PopNCol->isVisible());
    // Starting without a selection matters here, because choosing index 2 below is then a real
    // change of index.
    EXPECT_EQ(w->PopNCol->currentIndex(), -1);
    EXPECT_FALSE(w->PopCol3->isVisible());
    w->PopNCol->setCurrentIndex(2);
    // Three basic columns plus two extra ones make five. Accordingly the popups for the first two,
    // PopCol3 and PopCol4, appear, and PopCol5 stays hidden.
    EXPECT_EQ(w->ListModel()->columnCount(), 5);
    EXPECT_TRUE(w->PopCol4->isVisible());
    EXPECT_FALSE(w->PopCol5->isVisible());
    // Specimens were added above, so the modified state is cleared first and the window is
    // destroyed with nothing marked as unsaved.
    w->Session().SetModified(false);
    delete w;
}

// --- Closing ---

// --- Editing specimen information ---

// --- The specimen list ---
