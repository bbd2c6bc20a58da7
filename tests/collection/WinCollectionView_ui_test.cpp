// The collection window's view settings driven through its controls: the
// specimens are recomputed under the chosen observer and illuminant, the
// references are the collection's own copies, the pickers and the custom RGB
// window change only what they are confirmed for.
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "colour/WinRGBPrimaries.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/CountingSpecimen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets one collection window, drives it through its popups, fields and handlers, and
// reads the outcome back from three places: the window's conditions, the specimens in its
// collection, and the messages gathered in the recording platform. The helpers Spec and Select
// count differently, one by place in the array and the other by row in the list.
class ViewTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        // With the link on, choosing an illuminant narrows the RGB popup to the spaces of that
        // white. One test switches it off and does not restore it, so the next test relies on this
        // line.
        application->LinkRGBToIlluminant = true;
        ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, application->MonXYZtoRGB,
                                          application->MonInvGamma);
        // The 2° white of D65, the same X and Z as the first row of the table of whites below.
        application->MonWhite = {95.047, 100.0, 108.883};
        win = new WinCollection;
        // The window's own start, as when it opens with the sRGB working space.
        win->UpdateRGB("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }

    void TearDown() override
    {
        // The QPointer turns null if the window has already been destroyed, so it is not deleted
        // twice. The modified flag is cleared first, so the window goes as one without unsaved
        // changes.
        if (win) {
            win->Session().SetModified(false);
            delete win.data();
        }
        // The custom RGB window is reached through a shared instance and not through the
        // collection window, so one opened by a test has to be removed separately or it would
        // still be there for the next test.
        if (WinRGBPrimaries* custom = WinRGBPrimaries::Instance())
            delete custom;
        AppWindowTest::TearDown();
    }

    // The index is the place in the collection's array, not the row of the list. The two part ways
    // once rows are sorted or deleted, so a test holding a row converts it with the model's
    // SpecIndex first.
    Specimen& Spec(int64_t i) { return *win->Collection().spec.at(static_cast<std::size_t>(i)); }

    // Takes list rows, not array indices. The old selection is cleared once, then each row is
    // added with Select, so several rows can be held together; the Rows flag widens the single
    // cell given to its whole row.
    void Select(std::initializer_list<int> rows)
    {
        win->LstId->clearSelection();
        for (int r : rows)
            win->LstId->selectionModel()->select(win->ListModel()->index(r, 1),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QPointer<WinCollection> win;
};

// Published XYZ of the perfect diffuser (CIE 15, 1 nm tables).
struct White {
    // The observer and the illuminant are rows of their popups: observer 0 is the 2° one and 1 the
    // 10° one.
    int observer;
    int illuminant;
    // Y is left out because it is 100 for each of these whites; the test checks that value on its
    // own.
    double X, Z;
};

} // namespace

// A flat reflectance of 1.0 stands for the perfect diffuser, so its XYZ must come out as the white
// of the light itself. The half-reflecting grey must keep the same lightness and stay neutral
// whatever the light.
TEST_F(ViewTest, ObserverAndIlluminantRecomputeEverySpecimen)
{
    win->AddSpecimen(FlatSpecimen("white", 3, 1.0));
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));

    const White whites[] = {
        {0, 4, 95.047, 108.883},  // D65, 2°
        {0, 0, 109.850, 35.585},  // A
        {0, 2, 96.422, 82.521},   // D50
        {1, 4, 94.811, 107.304},  // D65, 10°
        {1, 0, 111.144, 35.200},  // A, 10°
    };
    for (const White& w : whites) {
        // A popup signals only when its row changes. Going from {0, 4} to {0, 0} the observer
        // stays put, so the illuminant's change alone must bring the specimens up to date.
        win->PopObserver->setCurrentIndex(w.observer);
        win->PopIlluminant->setCurrentIndex(w.illuminant);
        SCOPED_TRACE(std::to_string(w.observer) + "/" + std::to_string(w.illuminant));
        EXPECT_NEAR(Spec(0).Xt, w.X, 0.05);
        EXPECT_NEAR(Spec(0).Yt, 100.0, 0.01);
        EXPECT_NEAR(Spec(0).Zt, w.Z, 0.05);
    }
    // L* of the perfect diffuser is 100 and of a flat 50 % grey 76.07 (Y = 50) under every illuminant.
    for (int i = 0; i < 30; ++i) {
        // Rows 0 to 29 are the built-in illuminants; row 30 is the custom one, which is refused
        // until a specimen has been dropped for it. The observer is still the 10° one from the
        // last row of the table.
        win->PopIlluminant->setCurrentIndex(i);
        SCOPED_TRACE(win->PopIlluminant->currentText().toStdString());
        EXPECT_NEAR(Spec(0).Derived().Lstar, 100.0, 1e-6);
        EXPECT_NEAR(Spec(1).Yt, 50.0, 1e-6);
        // L* = 116 · (50/100)^(1/3) − 16 = 116 · 0.7937 − 16 = 76.069.
        EXPECT_NEAR(Spec(1).Derived().Lstar, 76.069, 0.001);
        EXPECT_NEAR(Spec(1).Derived().astar, 0.0, 1e-6);
        EXPECT_NEAR(Spec(1).Derived().bstar, 0.0, 1e-6);
    }
    win->PopObserver->setCurrentIndex(1);
    // The observer popup already stood at row 1, so the new text of the viewing conditions comes
    // from this change, from row 29 to row 27.
    win->PopIlluminant->setCurrentIndex(27);
    EXPECT_EQ(win->ObsIllum, "10\u00B0/LEDV2 Abs.");
    EXPECT_EQ(win->LblViewCon->text().toStdString(), win->ObsIllum);
    for (std::size_t i = 0; i < 401; ++i)
        ASSERT_EQ(win->Conditions().CurrentIlluminant[i], ColorModule::gcillum.at(27, i));
}

// The RGB popup is refilled when the illuminant changes, and a space is chosen anew with it. The
// link setting must therefore be changed before the illuminant is, not after.
TEST_F(ViewTest, IlluminantOffersTheSpacesOfItsWhiteAndResetsTheSpace)
{
    // Reads the popup afresh on each call, since an illuminant change replaces its rows.
    auto rows = [this] {
        std::vector<std::string> r;
        for (int i = 0; i < win->PopRGBSpace->count(); ++i)
            r.push_back(win->PopRGBSpace->itemText(i).toStdString());
        return r;
    };
    win->PopIlluminant->setCurrentIndex(6);  // E
    EXPECT_EQ(rows(), std::vector<std::string>{"CIE"});
    EXPECT_EQ(win->Conditions().RGBspace, "CIE");
    win->PopIlluminant->setCurrentIndex(2);  // D50
    EXPECT_EQ(win->Conditions().RGBspace, "Beta");
    EXPECT_EQ(win->Conditions().compand, 0);
    EXPECT_NEAR(win->Conditions().mgamma, 2.2, 1e-12);
    win->PopRGBSpace->setCurrentIndex(2);  // "eciRGB V2"
    EXPECT_EQ(win->Conditions().compand, 2);
    // The gamma and its inverse are stored separately but must stay reciprocal, here for a space
    // whose companding differs from that of the one before it.
    EXPECT_NEAR(win->Conditions().mgamma * win->Conditions().minvgamma, 1.0, 1e-12);
    // Without the link every illuminant offers all fourteen spaces.
    application->LinkRGBToIlluminant = false;
    win->PopIlluminant->setCurrentIndex(4);
    EXPECT_EQ(rows().size(), 14u);
    EXPECT_EQ(win->Conditions().RGBspace, "Adobe 1998");
    // While the window fills its own controls nothing changes.
    win->Updating = true;
    // The popups do move to their new rows, but their handlers leave the conditions alone while
    // Updating is set. Controls and conditions then disagree until something brings them together
    // again, so code that sets the flag has to fill in matching values.
    win->PopRGBSpace->setCurrentIndex(12);
    win->PopObserver->setCurrentIndex(1);
    win->Updating = false;
    EXPECT_EQ(win->Conditions().RGBspace, "Adobe 1998");
    EXPECT_EQ(win->Conditions().observerindex, 0);
}

TEST_F(ViewTest, CustomIlluminantIsRefusedUntilOneIsDroppedThenUsedAsACopy)
{
    // The three types tell the drop's check apart: only the type 0 specimen at index 2 is accepted
    // as a light, while the type 1 specimen at index 1 is refused.
    win->AddSpecimen(FlatSpecimen("white", 3, 1.0));
    win->AddSpecimen(FlatSpecimen("monitor", 1, 1.0));
    win->AddSpecimen(FlatSpecimen("equal energy", 0, 1.0));
    win->PopIlluminant->setCurrentIndex(0);  // A
    // A copy and not a reference, so that it still holds the old spectrum when compared after the
    // refused choice.
    const std::vector<double> before = win->Conditions().CurrentIlluminant;

    win->PopIlluminant->setCurrentIndex(30);
    EXPECT_EQ(win->Conditions().illuminantindex, 0);
    // A refusal also puts the popup back on the row in force. Doing so must not bring up a second
    // message, as the count below shows.
    EXPECT_EQ(win->PopIlluminant->currentIndex(), 0);
    EXPECT_EQ(win->Conditions().CurrentIlluminant, before);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("must first be dropped or pasted"), std::string::npos);

    // Dropped text is a list of specimen indices parted by tabs, and the first one counts. In
    // "1\t2" that is the type 1 specimen, so the drop is refused although index 2 would have been
    // acceptable.
    win->FldCustomIlluminant_DropObject(QStringLiteral("1\t2"));
    EXPECT_EQ(rec.Messages.back().Text, "The custom illuminant specimen must be of the type emissive-light.");
    EXPECT_FALSE(win->Conditions().CustomIlluminantDefined);

    win->FldCustomIlluminant_DropObject(QStringLiteral("2"));
    ASSERT_TRUE(win->Conditions().CustomIlluminantDefined);
    EXPECT_EQ(win->FldCustomIlluminant->item(0, 0)->text(), QStringLiteral("equal energy"));
    // The collection holds its own copy: the source row may change or go.
    EXPECT_NE(win->Conditions().CustomIlluminant.get(), win->Collection().spec[2].get());

    win->PopIlluminant->setCurrentIndex(30);
    EXPECT_EQ(win->Conditions().illuminantindex, 30);
    EXPECT_EQ(win->ObsIllum, "2\u00B0/Cust. Abs.");
    EXPECT_DOUBLE_EQ(win->Conditions().CurrentIlluminant[200], Spec(2).Data1nm.Read()[200]);
    // Under an equal-energy light the perfect diffuser is X = Y = Z = 100.
    EXPECT_NEAR(Spec(0).Xt, 100.0, 0.05);
    EXPECT_NEAR(Spec(0).Zt, 100.0, 0.05);

    // Two different pointers do not yet rule out shared samples. Changing one in the source
    // specimen and finding it unchanged in the light shows that the data was copied as well.
    Spec(2).Data1nm[200] = 42;
    EXPECT_NE(win->Conditions().CustomIlluminant->Data1nm.Read()[200], 42);
}

// A drop does two things, storing a copy of the specimen as the reference and switching relative
// mode on. The check box undoes only the second, so the reference is kept for switching back on.
TEST_F(ViewTest, ReferenceDropSwitchesRelativeOnAndRefusesObservers)
{
    win->AddSpecimen(FlatSpecimen("observer", 2, 1.0));
    win->AddSpecimen(FlatSpecimen("paper", 3, 0.9));
    win->FldRelative_DropObject(QStringLiteral("0"));
    EXPECT_EQ(rec.Messages.back().Text, "The reference specimen cannot be of type observer.");
    EXPECT_FALSE(win->Conditions().RelCalculate);
    EXPECT_FALSE(win->ChkRelative->isChecked());

    // The first index, 1, is the paper; the observer at index 0 that follows it is not looked at,
    // so no refusal comes up.
    win->FldRelative_DropObject(QStringLiteral("1\t0"));
    EXPECT_TRUE(win->Conditions().RelCalculate);
    EXPECT_TRUE(win->ChkRelative->isChecked());
    EXPECT_EQ(win->Conditions().RelSpec->Id1, "paper");
    EXPECT_NE(win->Conditions().RelSpec.get(), win->Collection().spec[1].get());
    // The text ends in "Rel." or "Abs.", so the last four characters are enough, whatever observer
    // and light are named before them.
    EXPECT_EQ(win->ObsIllum.substr(win->ObsIllum.size() - 4), "Rel.");

    win->ChkRelative->click();
    EXPECT_FALSE(win->Conditions().RelCalculate);
    EXPECT_EQ(win->Conditions().RelSpec->Id1, "paper");
    EXPECT_EQ(win->ObsIllum.substr(win->ObsIllum.size() - 4), "Abs.");

    // Text that names no specimen is ignored without a word.
    rec.Messages.clear();
    // With two specimens in the array, 7 lies past the end and -1 before the start, "abc" is no
    // number, and "\t1" has nothing before its tab, so the 1 behind it is not used instead.
    for (const char* text : {"", "7", "-1", "abc", "\t1"})
        win->FldRelative_DropObject(QString::fromLatin1(text));
    EXPECT_EQ(win->Conditions().RelSpec->Id1, "paper");
    EXPECT_TRUE(rec.Messages.empty());
}

// Drags a row of the window's list onto a field: the drag's own data,
// delivered as the drag-enter and drop events the field's viewport receives.
bool DragRowOnto(WinCollection& w, int row, QAbstractScrollArea* field)
{
    // The row is also made the list's selection, as it would be when a user drags it. The index
    // passed for the drag names column 1 of that same row.
    w.LstId->selectionModel()->select(w.ListModel()->index(row, 1),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The caller owns what mimeData returns. Both events below keep only a raw pointer to it, so
    // it must live until the drop has been delivered.
    std::unique_ptr<QMimeData> data(w.ListModel()->mimeData({w.ListModel()->index(row, 1)}));
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // A scroll area takes its drag and drop events through its viewport. sendEvent returns after
    // the event has been handled, so the accepted flag can be read at once.
    QApplication::sendEvent(field->viewport(), &enter);
    // Qt sends no drop to a widget that turned the drag-enter away, so neither does this helper.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field->viewport(), &drop);
    return drop.isAccepted();
}

// Both fields take the same kind of data, so what tells them apart is the viewport the events
// arrive at. Each drop must set its own slot and leave the other as it was.
TEST_F(ViewTest, RowsDraggedOntoTheCustomLightAndReferenceFieldsReachTheirOwnField)
{
    win->AddSpecimen(FlatSpecimen("paper", 3, 0.9));
    win->AddSpecimen(FlatSpecimen("equal energy", 0, 1.0));
    EXPECT_TRUE(DragRowOnto(*win, 1, win->FldCustomIlluminant));
    ASSERT_TRUE(win->Conditions().CustomIlluminantDefined);
    EXPECT_EQ(win->Conditions().CustomIlluminant->Id1, "equal energy");
    EXPECT_FALSE(win->Conditions().RelCalculate);

    EXPECT_TRUE(DragRowOnto(*win, 0, win->FldRelative));
    EXPECT_TRUE(win->Conditions().RelCalculate);
    EXPECT_EQ(win->Conditions().RelSpec->Id1, "paper");
    EXPECT_EQ(win->Conditions().CustomIlluminant->Id1, "equal energy");

    // Anything but text is turned away at the door.
    QMimeData image;
    // The drag is judged by its formats; the single byte of content does not have to be a real
    // picture.
    image.setData(QStringLiteral("image/png"), QByteArray("x"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win->FldRelative->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// Another program's text offered without our rows' format: let go on the
// formats alone, its bytes never asked for, by the fields and by the list.
// Another program's text dropped on the light and reference slots is read
// by the platform's read of the drop alone, never by Qt's of the offer; the
// list's model reads none of it either. A drop that brings nothing changes
// nothing.
TEST_F(ViewTest, AnotherProgramsTextDroppedIsReadByThePlatformAlone)
{
    win->AddSpecimen(FlatSpecimen("paper", 3, 0.9));
    // Counts how often the bytes of the offer are asked for. QMimeData hands out its data through
    // retrieveData, which is const, hence the mutable counter.
    struct Offered : QMimeData {
        mutable int asked = 0;
        QVariant retrieveData(const QString& format, QMetaType type) const override
        {
            ++asked;
            return QMimeData::retrieveData(format, type);
        }
    } offered;
    // This text would name the paper specimen if it were read from the offer, so a wrong read
    // would show up as a reference being set. Storing it does not add to the count.
    offered.setText(QStringLiteral("0"));
    rec.Dropped = "";
    // The casts give the two fields a common type, which the braced list needs.
    for (QAbstractScrollArea* field : {static_cast<QAbstractScrollArea*>(win->FldCustomIlluminant),
                                       static_cast<QAbstractScrollArea*>(win->FldRelative)}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &offered, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &offered, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field->viewport(), &drop);
        // The enter is accepted on the formats alone, before the content is known. Only the drop
        // finds that the platform brought nothing, and it must then be left unaccepted.
        EXPECT_FALSE(drop.isAccepted());
    }
    // One read for each of the two drops: had the drag-enter read the platform's text too, the
    // count would be four.
    EXPECT_EQ(rec.DropReads, 2);
    EXPECT_FALSE(win->ListModel()->canDropMimeData(&offered, Qt::CopyAction, -1, -1, QModelIndex()));
    // Called although canDropMimeData has just said no, so the model must also hold back by itself
    // and add no row.
    win->ListModel()->dropMimeData(&offered, Qt::CopyAction, -1, -1, QModelIndex());
    EXPECT_EQ(offered.asked, 0);
    EXPECT_FALSE(win->Conditions().RelCalculate);
    EXPECT_FALSE(win->Conditions().CustomIlluminantDefined);
    EXPECT_EQ(win->ListModel()->rowCount(), 1);
    rec.Dropped.reset();
}

TEST_F(ViewTest, ADropOnTheReferenceFieldNeedsNoCustomLightField)
{
    win->AddSpecimen(FlatSpecimen("paper", 3, 0.9));
    auto* custom = win->FldCustomIlluminant;
    // Only the pointer is set aside; the field itself stays in the window. The drop handler has to
    // recognise the reference field without needing the other one to exist.
    win->FldCustomIlluminant = nullptr;
    EXPECT_TRUE(DragRowOnto(*win, 0, win->FldRelative));
    EXPECT_EQ(win->Conditions().RelSpec->Id1, "paper");
    win->FldCustomIlluminant = custom;
}

TEST_F(ViewTest, RelativeBoxDoesNothingInAWindowThatNeverHeldASpecimen)
{
    // The click itself ticks the box, so the window has to take the tick off again as well as
    // leave relative mode off.
    win->ChkRelative->click();
    EXPECT_FALSE(win->Conditions().RelCalculate);
    EXPECT_FALSE(win->ChkRelative->isChecked());
}

// The recording platform answers a colour prompt from ColorAnswers and treats a missing answer as
// a cancel. The first round therefore cancels all three pickers, and the second confirms two of
// them.
TEST_F(ViewTest, CancelledColourPickersChangeNothing)
{
    win->AddSpecimen(FlatSpecimen("a", 3, 0.5));
    win->AddSpecimen(FlatSpecimen("b", 3, 0.5));
    // Two different colours, so that a cancelled picker which still wrote one colour to the whole
    // selection would be noticed.
    Spec(0).SpotColor = Color{1, 2, 3};
    Spec(1).SpotColor = Color{4, 5, 6};
    Select({0, 1});
    const Color line = win->CSelLine->RctColor()->FillColor;
    const Color grid = win->SpecGridColor;
    const Color background = win->SpectrumBackgroundColor;

    win->CSelLine_MouseDown(0, 0);
    win->CSelGrid_MouseDown(0, 0);
    win->CSelBackground_MouseDown(0, 0);
    EXPECT_EQ(rec.ColorPrompts, (std::vector<std::string>{"Select the line color", "Select the grid color",
                                                          "Select the background color"}));
    EXPECT_EQ(Spec(0).SpotColor, (Color{1, 2, 3}));
    EXPECT_EQ(Spec(1).SpotColor, (Color{4, 5, 6}));
    EXPECT_EQ(win->CSelLine->RctColor()->FillColor, line);
    EXPECT_EQ(win->SpecGridColor, grid);
    EXPECT_EQ(win->SpectrumBackgroundColor, background);

    // Answers are used up in order: the first goes to the line picker, which sets both selected
    // specimens, and the second to the grid picker.
    rec.ColorAnswers = {Color{10, 20, 30}, Color{40, 50, 60}};
    Select({0, 1});
    win->CSelLine_MouseDown(0, 0);
    win->CSelGrid_MouseDown(0, 0);
    EXPECT_EQ(Spec(0).SpotColor, (Color{10, 20, 30}));
    EXPECT_EQ(Spec(1).SpotColor, (Color{10, 20, 30}));
    EXPECT_EQ(win->SpecGridColor, (Color{40, 50, 60}));
    // The grid colour is held both by the window and by its graph, and the two must change
    // together.
    EXPECT_EQ(win->SpectrumGraph->GridLineColor, (Color{40, 50, 60}));
}

// Choosing "Custom" only opens the window for the primaries. The conditions keep the old space and
// matrix until its Done action, so a user who gives up there has lost nothing.
TEST_F(ViewTest, CustomRGBSpaceIsBuiltOnlyWhenTheCustomWindowAcceptsIt)
{
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
    const Array2D<double> before = win->Conditions().matXYZtoRGB;
    const std::string space = win->Conditions().RGBspace;
    win->PopRGBSpace->addItem(QStringLiteral("Custom"));
    win->PopRGBSpace->setCurrentIndex(win->PopRGBSpace->count() - 1);

    WinRGBPrimaries* custom = WinRGBPrimaries::Instance();
    ASSERT_TRUE(custom->isVisible());
    EXPECT_EQ(win->Conditions().RGBspace, space);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(win->Conditions().matXYZtoRGB.at(r, c), before.at(r, c));

    // The values stand in the order of the fields below them and are matched by position: x and y
    // of red, green, blue and white, then the gamma.
    const char* values[] = {"0.64", "0.33", "0.30", "0.60", "0.15", "0.06", "0.3127", "0.329", "2.2"};
    QLineEdit* fields[] = {custom->FldRx, custom->FldRy, custom->FldGx, custom->FldGy, custom->FldBx,
                           custom->FldBy, custom->FldWx, custom->FldWy, custom->FldGamma};
    for (int i = 0; i < 9; ++i)
        fields[i]->setText(QString::fromLatin1(values[i]));
    custom->BtnDone_Action();

    EXPECT_EQ(win->Conditions().RGBspace, "Custom");
    EXPECT_NEAR(win->Conditions().minvgamma, 1 / 2.2, 1e-12);
    EXPECT_NEAR(win->Conditions().mgamma, 2.2, 1e-12);
    EXPECT_EQ(win->Conditions().compand, 0);
    // The sRGB primaries and white: a neutral grey stays neutral.
    EXPECT_EQ(Spec(0).SpecColor.r, Spec(0).SpecColor.g);
    EXPECT_EQ(Spec(0).SpecColor.g, Spec(0).SpecColor.b);
    // Equal channels would also be found in plain black, which this rules out.
    EXPECT_GT(Spec(0).SpecColor.r, 0);
}

TEST_F(ViewTest, AppendAverageAddsANamedRowOrRefusesAnOversizedGrid)
{
    auto a = FlatSpecimen("Sample 1", 3, 0.2);
    auto b = FlatSpecimen("Sample 2", 3, 0.4);
    win->AddSpecimen(a);
    win->AddSpecimen(b);
    Select({0, 1});
    win->BtnAppendAverage_Action();
    ASSERT_EQ(win->ListModel()->rowCount(), 3);
    // The new row is found by its place in the list and turned into an array index before the
    // specimen is fetched.
    const Specimen& avg = Spec(win->ListModel()->SpecIndex(2));
    // The names differ in their last digit only. What they share, "Sample " with its space, is
    // followed by " average", which gives the two spaces.
    EXPECT_EQ(avg.Id1, "Sample  average");
    EXPECT_EQ(avg.NumData, 41);
    EXPECT_NEAR(avg.DataOriginal[5], 0.3, 1e-12);
    // The spread is the sample standard deviation, divided by n − 1: 0.2 and 0.4 lie 0.1 either
    // side of 0.3, so √((0.01 + 0.01) / 1) = 0.1414 = 0.2/√2. Dividing by n would give 0.1.
    EXPECT_NEAR(avg.DataStdDev[5], 0.2 / std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(win->ListModified());
    EXPECT_FALSE(win->Selection_In_Progress);

    auto wide1 = FlatSpecimen("w1", 3, 0.5);
    auto wide2 = FlatSpecimen("w2", 3, 0.5);
    // From 300 to 1000 in steps of 1 makes (1000 − 300) / 1 + 1 = 701 values, the grid the average
    // has to refuse.
    for (auto* s : {&wide1, &wide2}) {
        (*s)->DataStart = 300;
        (*s)->DataEnd = 1000;
        (*s)->DataInc = 1;
        (*s)->NumData = 701;
    }
    win->AddSpecimen(wide1);
    win->AddSpecimen(wide2);
    const int rows = win->ListModel()->rowCount();
    Select({rows - 2, rows - 1});
    rec.Messages.clear();
    win->BtnAppendAverage_Action();
    EXPECT_EQ(win->ListModel()->rowCount(), rows);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text.rfind("** Error **", 0), 0u);
    // The flag must be put back on the refused path too, not only after a successful average.
    EXPECT_FALSE(win->Selection_In_Progress);
}

TEST_F(ViewTest, ColumnsAreAddedFilledAndShownOnActivation)
{
    win->AddSpecimen(FlatSpecimen("white", 3, 1.0));
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
    SpecimenListModel* m = win->ListModel();
    // The list has three fixed columns, and row 2 of this popup adds two, giving five. The column
    // of array indices stays last, so it moves from column 2 to column 4 and SpecIndex must follow
    // it.
    win->PopNCol->setCurrentIndex(2);
    ASSERT_EQ(m->columnCount(), 5);
    EXPECT_EQ(m->SpecIndex(1), 1);
    EXPECT_EQ(m->Cell(1, 4), QStringLiteral("1"));
    // Every cell of a row carries its specimen's index as item data.
    EXPECT_EQ(m->data(m->index(1, 2), SpecimenListModel::SpecIndexRole).toLongLong(), 1);
    EXPECT_TRUE(win->ColNumSort[4]);
    EXPECT_FALSE(win->PopCol3->isHidden());
    EXPECT_TRUE(win->PopCol5->isHidden());

    // Rows 18 and 15 read "x" and "X", which differ in letter case alone.
    win->PopCol3->setCurrentIndex(18);  // "x"
    win->PopCol4->setCurrentIndex(15);  // "X"
    EXPECT_EQ(m->Heading(2), QStringLiteral("x"));
    EXPECT_EQ(m->Heading(3), QStringLiteral("X"));
    EXPECT_FALSE(m->Cell(1, 3).isEmpty());
    EXPECT_TRUE(win->ColNumSort[3]);

    // Popups showing other rows (set while the window fills its controls) are
    // put back on their columns' headings, letter case included.
    win->Updating = true;
    // The two popups are swapped on purpose: a search of the headings that ignored case could stop
    // at the wrong one of "x" and "X" on activation.
    win->PopCol3->setCurrentIndex(15);
    win->PopCol4->setCurrentIndex(18);
    win->PopCol5->setCurrentIndex(3);
    win->Updating = false;
    EXPECT_EQ(m->Heading(2), QStringLiteral("x"));
    win->Event_Activate();
    EXPECT_EQ(win->PopCol3->currentText(), QStringLiteral("x"));
    EXPECT_EQ(win->PopCol4->currentText(), QStringLiteral("X"));
    // There is no fifth chosen column for this popup to show, so it is left without a row.
    EXPECT_EQ(win->PopCol5->currentIndex(), -1);
    EXPECT_EQ(win->PopNCol->currentIndex(), -1);
    EXPECT_FALSE(win->Updating);

    // Back to none: the index returns to column 2.
    win->PopNCol->setCurrentIndex(0);
    // The count popup stood at no row, so choosing row 0 is a change and is signalled, and both
    // added columns go.
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->SpecIndex(0), 0);
    EXPECT_EQ(m->SpecIndex(1), 1);
}

TEST_F(ViewTest, TransposeReordersTheRowsOfAChart)
{
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
        win->AddSpecimen(FlatSpecimen(id, 3, 0.5));
    win->TxtCols->setText(QStringLiteral("3"));
    win->TxtRows->setText(QStringLiteral("2"));
    win->BtnTranspose->click();
    QString order;
    for (int r = 0; r < 6; ++r)
        order += win->ListModel()->Cell(r, 1);
    // Three columns by two rows read as "abc" over "def". Taking them column by column gives a d,
    // b e, c f.
    EXPECT_EQ(order, QStringLiteral("adbecf"));
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_TRUE(win->LstId->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(win->ListModified());

    // 3 · 3 = 9 patches do not match the six specimens, so the rows are left alone and a message
    // is shown.
    win->TxtRows->setText(QStringLiteral("3"));
    win->BtnTranspose->click();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text,
              "Error: The total selected specimens must equal the total number of horizontal and vertical patches. "
              "Transposition aborted.");
}

TEST_F(ViewTest, LineWidthAndSurroundControls)
{
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
    win->FldLineWidth->setText(QStringLiteral("12"));
    // The width drawn is held to 9, while the field keeps what was typed. The down arrow counts
    // from the field: 12 − 1 = 11.
    EXPECT_EQ(win->SpectrumLineWidth, 9);
    win->UpDownArrows3_Down();
    EXPECT_EQ(win->FldLineWidth->text(), QStringLiteral("11"));

    const double j = Spec(0).Derived().JCAM02;
    win->PopViewCond->setCurrentIndex(0);  // dark
    EXPECT_DOUBLE_EQ(win->Conditions().Ccoef, 0.525);
    EXPECT_DOUBLE_EQ(win->Conditions().DegreeOfAdapt, 0.8);
    // A changed surround has to reach the specimens and not only the stored conditions, since
    // their appearance values are computed from it.
    EXPECT_NE(Spec(0).Derived().JCAM02, j);
    EXPECT_DOUBLE_EQ(Spec(0).CIECAM02F, 0.8);

    win->SldLa->setValue(64);
    EXPECT_EQ(win->FldCIECAM02La->text(), QStringLiteral("64"));
    EXPECT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 64);
    EXPECT_DOUBLE_EQ(Spec(0).CIECAM02La, 64);
}

TEST_F(ViewTest, AdaptingLuminanceAtOrBelowZeroOrNotFiniteIsRefusedAndTheOldValueKept)
{
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
    win->FldCIECAM02La->setText(QStringLiteral("64"));
    win->FldCIECAM02La_LostFocus();
    ASSERT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 64);
    const double j = Spec(0).Derived().JCAM02;
    EXPECT_LT(j, 99);
    // 1e400 reads as an infinity, "nan" and "inf" as no number.
    for (const char* typed : {"0", "-5", "letters", "0.0", "", "1e400", "-1e400", "nan", "inf"}) {
        SCOPED_TRACE(typed);
        rec.Messages.clear();
        win->FldCIECAM02La->setText(QString::fromLatin1(typed));
        // Typing alone settles nothing; the text is judged when the field loses focus. A refusal
        // has to put back the field and leave the slider, the conditions and the specimen's own
        // value at 64, or they would disagree.
        win->FldCIECAM02La_LostFocus();
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Text, "The adapting field luminance must be a number greater than 0 cd/m^2.");
        EXPECT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 64);
        EXPECT_EQ(win->FldCIECAM02La->text(), QStringLiteral("64"));
        EXPECT_EQ(win->SldLa->value(), 64);
        EXPECT_DOUBLE_EQ(Spec(0).CIECAM02La, 64);
        EXPECT_DOUBLE_EQ(Spec(0).Derived().JCAM02, j);
    }
    // At the slider's right end an infinity has no slider move to stop it.
    win->FldCIECAM02La->setText(QStringLiteral("1000"));
    win->FldCIECAM02La_LostFocus();
    ASSERT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 1000);
    rec.Messages.clear();
    win->FldCIECAM02La->setText(QStringLiteral("1e400"));
    win->FldCIECAM02La_LostFocus();
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 1000);
    EXPECT_TRUE(std::isfinite(Spec(0).Derived().JCAM02));
    // The slider's left end is 1 cd/m^2, never 0.
    win->SldLa->setValue(win->SldLa->minimum());
    // The slider was last at its other end, so this is a real move and the new luminance is taken
    // over.
    EXPECT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 1);
    EXPECT_LT(Spec(0).Derived().JCAM02, 99);
}

TEST_F(ViewTest, ChromaticityGraphHoldsOneGroupOfTheSelectedSurfaces)
{
    win->AddSpecimen(FlatSpecimen("paper", 3, 0.8));
    win->AddSpecimen(FlatSpecimen("lamp", 0, 1.0));
    win->AddSpecimen(FlatSpecimen("film", 4, 0.3));
    Select({0, 1, 2});
    win->UpdateChromaticityGraph();
    // The second call must replace the group of the first; appending would leave two groups and
    // draw the points twice.
    win->UpdateChromaticityGraph();
    ASSERT_EQ(win->GraphChromaticity->DataGroups.size(), 1u);
    // In absolute mode the type 0 lamp is passed over, though it is selected. The reference is not
    // used after the next update, which may rebuild the groups.
    const G2DGroup& g = win->GraphChromaticity->DataGroups[0];
    ASSERT_EQ(g.Group.size(), 2u);
    EXPECT_EQ(g.Group[0].Name, "paper");
    EXPECT_EQ(g.Group[1].Name, "film");
    EXPECT_EQ(g.Group[0].FillColor, Spec(0).SpecColor);
    // In relative mode every selected specimen has its point.
    win->Collection().Conditions.RelCalculate = true;
    win->UpdateChromaticityGraph();
    ASSERT_EQ(win->GraphChromaticity->DataGroups.size(), 1u);
    EXPECT_EQ(win->GraphChromaticity->DataGroups[0].Group.size(), 3u);
}

TEST_F(ViewTest, ActivationPutsTheWindowsStateIntoItsControlsWithoutRecomputing)
{
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
    win->RecalcColorimetry();
    const double l = Spec(0).Derived().Lstar;
    struct Case {
        double F;
        int row;
    } cases[] = {{0.8, 0}, {0.9, 1}, {1.0, 2}, {0.85, 2}};
    for (const Case& c : cases) {
        win->Collection().Conditions.DegreeOfAdapt = c.F;
        win->Collection().Conditions.LuminanceAmbient = 63.66;
        // The space is found whatever its letter case, and the popup shows its own spelling.
        win->Collection().Conditions.RGBspace = "srgb";
        win->YAxisScaling = 1;
        win->DrawWithOriginalData = false;
        win->Collection().Conditions.observerindex = 1;  // set behind the controls' back: activation only shows it
        win->Event_Activate();
        EXPECT_EQ(win->PopViewCond->currentIndex(), c.row) << c.F;
        EXPECT_EQ(win->FldCIECAM02La->text(), QStringLiteral("63.66"));
        // The slider holds whole numbers and so shows 63 for 63.66. If its move were taken as
        // input, the stored luminance would drop to 63, which the check after the loop would
        // catch.
        EXPECT_EQ(win->SldLa->value(), 63);
        EXPECT_EQ(win->PopRGBSpace->currentText(), QStringLiteral("sRGB"));
        EXPECT_EQ(win->PopYAxisScaling->currentIndex(), 1);
        // The box shows the opposite of the flag: ticked means the original data is not drawn.
        EXPECT_TRUE(win->ChkDataDisplay->isChecked());
        EXPECT_EQ(win->PopObserver->currentIndex(), 1);
        EXPECT_FALSE(win->Updating);
    }
    EXPECT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 63.66);
    EXPECT_DOUBLE_EQ(Spec(0).Derived().Lstar, l);
}

// Activation shows the reference's identifier as a refill of the field
// would: a refill clears the cell's selection and current cell, and a field
// already showing the text without them is left as it is, unreset.
TEST_F(ViewTest, ActivationShowsTheReferenceAsARefillWouldWithoutRefillingItsLikeness)
{
    win->AddSpecimen(FlatSpecimen("paper", 3, 0.9));
    win->AddSpecimen(FlatSpecimen("card", 3, 0.8));
    QTableWidget* field = win->FldRelative;
    win->Event_Activate();
    ASSERT_EQ(field->rowCount(), 1);
    ASSERT_NE(field->item(0, 0), nullptr);
    EXPECT_EQ(field->item(0, 0)->text(), QString());
    win->FldRelative_DropObject(QStringLiteral("0"));
    ASSERT_EQ(field->item(0, 0)->text(), QStringLiteral("paper"));

    int resets = 0;
    const QObject counting;  // ends the count before the field goes
    // A refill resets the field's model, so counting resets tells a rebuilt field from one left
    // alone even when the text is the same.
    QObject::connect(field->model(), &QAbstractItemModel::modelReset, &counting, [&resets] { ++resets; });
    const QModelIndex cell = field->model()->index(0, 0);
    // The cases run in order on one field and carry their state along, which is why the last one
    // expects "card", the reference set by the case before it.
    struct Case {
        const char* name;
        std::function<void()> before;
        QString shown;
        bool refilled;
    } cases[] = {
        {"as left", [] {}, "paper", false},
        {"again", [] {}, "paper", false},
        {"cell selected", [&] { field->setCurrentIndex(cell); }, "paper", true},
        {"current cell only",
         [&] { field->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate); }, "paper", true},
        {"selected, not current",
         [&] { field->selectionModel()->select(cell, QItemSelectionModel::Select); }, "paper", true},
        {"another reference",
         [&] {
             // The conditions are copied, given a new reference and written back directly, so
             // neither the drop handler nor the field hears of it.
             CollectionConditions next = win->Conditions();
             next.RelSpec = std::make_shared<Specimen>(Spec(1));
             win->Collection().Conditions = next;  // behind the field's back: activation shows it
         },
         "card", true},
        {"its own text edited",
         [&] { field->item(0, 0)->setText(QStringLiteral("cardboard")); }, "card", true},
    };
    for (const Case& c : cases) {
        c.before();
        const int before = resets;
        QTableWidgetItem* held = field->item(0, 0);
        win->Event_Activate();
        EXPECT_EQ(field->rowCount(), 1) << c.name;
        ASSERT_NE(field->item(0, 0), nullptr) << c.name;
        EXPECT_EQ(field->item(0, 0)->text(), c.shown) << c.name;
        EXPECT_EQ(resets - before, c.refilled ? 1 : 0) << c.name;
        if (!c.refilled) {
            // Finding the same item object again shows that nothing was rebuilt. It is compared
            // only when no refill is due, since a refill may destroy the old item.
            EXPECT_EQ(field->item(0, 0), held) << c.name;
        }
        EXPECT_FALSE(field->selectionModel()->hasSelection()) << c.name;
        // Selection and current cell are separate in Qt, and either one can be set without the
        // other, so both must be gone.
        EXPECT_FALSE(field->currentIndex().isValid()) << c.name;
    }
}

TEST_F(ViewTest, GraphPageControlsStoreTheirSettings)
{
    win->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
    win->PopEmisLightScale->setCurrentIndex(2);
    EXPECT_EQ(win->ScaleEmissiveLight, 2);
    win->PopEmisLightScale->setCurrentIndex(1);
    EXPECT_EQ(win->ScaleEmissiveLight, 1);
    win->PopYAxisScaling->setCurrentIndex(1);
    EXPECT_EQ(win->YAxisScaling, 1);
    win->ChkDataDisplay->click();
    // Compared with the box and not with a fixed value, so the check holds whichever way the box
    // started.
    EXPECT_EQ(win->DrawWithOriginalData, !win->ChkDataDisplay->isChecked());
    win->ChkShowGrid->click();
    EXPECT_EQ(win->SpectrumGraph->ShowGridH, win->ChkShowGrid->isChecked());
    EXPECT_EQ(win->SpectrumGraph->ShowGridV, win->ChkShowGrid->isChecked());
    Select({0});
    win->RdoSpecimen->click();
    EXPECT_TRUE(Spec(0).DrawWithSpecColor);
    Select({0});
    win->RdoLine->click();
    EXPECT_FALSE(Spec(0).DrawWithSpecColor);
    // Going back to a line colour gives the selected specimen the colour the line picker shows at
    // that moment.
    EXPECT_EQ(Spec(0).SpotColor, win->CSelLine->RctColor()->FillColor);
}

TEST_F(ViewTest, UnsortReturnsTheRowsToArrayOrderAsNumbers)
{
    // Twelve rows are needed to tell numbers from text: sorted as text, 10 and 11 would come
    // before 2.
    for (int i = 0; i < 12; ++i)
        win->AddSpecimen(FlatSpecimen("s" + std::to_string(i), 3, 0.5));
    std::vector<int> reversed;
    for (int r = 11; r >= 0; --r)
        reversed.push_back(r);
    win->ListModel()->Reorder(reversed);
    win->BtnUnsort->click();
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(win->ListModel()->SpecIndex(r), r);
    // In Qt, section -1 means that no column is marked as sorted.
    EXPECT_EQ(win->LstId->horizontalHeader()->sortIndicatorSection(), -1);
}

// The specimens count their own computations, so both a change that misses a row and one that
// computes it twice are found. Some actions move several controls at once, and those are the ones
// likely to compute more than once.
TEST_F(ViewTest, EachConditionsChangeComputesEveryListedSpecimenOnce)
{
    std::vector<std::shared_ptr<CountingSpecimen>> added;
    for (int k = 0; k < 4; ++k) {
        auto s = FlatSpecimen<CountingSpecimen>("s" + std::to_string(k), k == 3 ? 1 : 3, 0.25 * (k + 1));
        added.push_back(s);
        win->AddSpecimen(s);
    }
    // A deleted row's specimen stays in the array but is not recomputed.
    Select({2});
    // Removes the third row of the list but not its entry in the array, so the fourth specimen is
    // now in list row 2 and still at array index 3.
    win->DeleteSpecimens();
    Select({0});

    struct Action {
        const char* name;
        std::function<void()> act;
        int computed;
    };
    // The actions build on each other, and their order decides the final conditions checked below.
    // Each popup or slider must be moved to a new value, as Qt signals only a change. The
    // illuminant also refills the RGB popup, and a typed luminance moves the slider, yet each may
    // cost one computation only. The index 3 in the drop is an array index, since only three rows
    // are listed.
    const std::vector<Action> actions = {
        {"observer", [this] { win->PopObserver->setCurrentIndex(1); }, 1},
        {"illuminant", [this] { win->PopIlluminant->setCurrentIndex(2); }, 1},
        {"RGB space", [this] { win->PopRGBSpace->setCurrentIndex(3); }, 1},
        {"surround", [this] { win->PopViewCond->setCurrentIndex(1); }, 1},
        {"La slider", [this] { win->SldLa->setValue(150); }, 1},
        {"La field", [this] {
             win->FldCIECAM02La->setText(QStringLiteral("63.6"));
             win->FldCIECAM02La_LostFocus();
         }, 1},
        {"relative box", [this] { win->ChkRelative->click(); }, 1},
        {"reference drop", [this] { win->FldRelative_DropObject(QStringLiteral("3")); }, 1},
        {"light units", [this] { win->PopLightUnits->setCurrentIndex(1); }, 0},
        {"monitor units", [this] { win->PopMonitorUnits->setCurrentIndex(1); }, 0},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        for (auto& s : added)
            s->Computed = 0;
        a.act();
        EXPECT_EQ(added[0]->Computed, a.computed);
        EXPECT_EQ(added[1]->Computed, a.computed);
        EXPECT_EQ(added[3]->Computed, a.computed);
        EXPECT_EQ(added[2]->Computed, 0);
    }
    EXPECT_EQ(win->ObsIllum, "10\u00B0/D50 Rel.");
    EXPECT_EQ(win->Conditions().RGBspace, "ProPhoto");
    EXPECT_DOUBLE_EQ(win->Conditions().LuminanceAmbient, 64);
    // The typed 63.6 was rounded to 64, and the field shows the value in force and not the text
    // that was typed.
    EXPECT_EQ(win->FldCIECAM02La->text(), QStringLiteral("64"));

    // What the list and panel show is what a fresh computation under the final conditions gives.
    for (int k : {0, 1, 3}) {
        // The copy is a plain Specimen, so computing it touches neither the listed specimen nor
        // its count.
        Specimen fresh = *added[static_cast<std::size_t>(k)];
        fresh.ComputeColorimetry(win->Conditions().observerindex, win->Conditions().CurrentIlluminant, win->Conditions().RelCalculate, win->Conditions().RelSpec.get(),
                                 false, nullptr, win->Conditions().LuminanceAmbient, win->Conditions().Ccoef, win->Conditions().ChromInductFactor,
                                 win->Conditions().DegreeOfAdapt, win->Conditions().matXYZtoRGB, win->Conditions().minvgamma, win->Conditions().compand);
        const Specimen& shown = *added[static_cast<std::size_t>(k)];
        // The values are compared exactly: the same inputs through the same computation must give
        // the same numbers, so a difference means that some step left a row behind the final
        // conditions.
        EXPECT_EQ(shown.Xt, fresh.Xt);
        EXPECT_EQ(shown.Derived().Lstar, fresh.Derived().Lstar);
        EXPECT_EQ(shown.Derived().JCAM02, fresh.Derived().JCAM02);
        EXPECT_EQ(shown.SpecColor, fresh.SpecColor);
    }
}
