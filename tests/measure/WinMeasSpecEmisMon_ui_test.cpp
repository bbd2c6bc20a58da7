/*
 * Checks that the monitor window keeps its RGB fields, sliders, specimen names and the separate
 * swatch window in agreement, and that it picks the right acquisition for the instrument. Connect
 * comes before opening in these tests, because opening reads the spectrum type to decide whether
 * the swatch is shown. The fixture removes the swatch around each test, so a null
 * WinMonitorSpec::Existing() means that nothing in the test has built it. Patch changes are
 * followed from the slider or field to the name label, the stored swatch component and a pixel of
 * the painted swatch.
 */
#include "SpecimenWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

namespace {

class WinMeasSpecEmisMonTest : public SpecimenWindowTest {
protected:
    // Types a component into its field and leaves the field.
    static void TypeAndLeave(WinMeasSpecEmisMon* w, QLineEdit* field, const char* text)
    {
        // Setting the text does not end an edit in Qt, so the handler for leaving the field is
        // called by hand and no real focus is needed. A field that is neither red nor green is
        // taken as blue.
        field->setText(QString::fromUtf8(text));
        if (field == w->FldRed)
            w->FldRed_LostFocus();
        else if (field == w->FldGrn)
            w->FldGrn_LostFocus();
        else
            w->FldBlu_LostFocus();
    }
    // Reads the colour from the rendered canvas, not from the stored components, so a swatch that
    // was updated but not repainted would be noticed. The swatch must already exist, since the
    // pointer is used unchecked.
    static QColor SwatchPixel()
    {
        return WinMonitorSpec::Existing()->CanSwatch->grab().toImage().pixelColor(200, 200);
    }
};

TEST_F(WinMeasSpecEmisMonTest, AFreshFormShowsThePrefixPageAndThePatchGroup)
{
    // The window is built and shown without Open, so the example still has its initial RGB text
    // although RGB naming is unticked. An opened window shows Untitled-0 instead.
    auto* w = new RecordingEmisMon;
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Measure Monitor Specimens"));
    EXPECT_EQ(w->Content()->size(), QSize(340, 660));
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("R000-G000-B000"));
    EXPECT_EQ(w->TxtMeasureNum->text(), QStringLiteral("Measuring 1 of 1"));
    EXPECT_FALSE(w->ChkRGBName->isChecked());
    EXPECT_EQ(w->PnlNaming->currentIndex(), 0);
    EXPECT_TRUE(w->FldIdRoot->isVisible());
    EXPECT_TRUE(w->PopNumDigits->isVisible());
    // isVisible also depends on the parents, so these checks tell something only because the
    // window itself has been shown.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->TxtNameR, w->TxtNameG, w->TxtNameB, w->CmbSeparatorRG,
                                                           w->CmbSeparatorGB, w->StaticText17, w->StaticText18})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->TxtNameR->text(), QStringLiteral("R000"));
    EXPECT_EQ(w->GroupBox2->title(), QStringLiteral("RGB Patch"));
    EXPECT_EQ(w->ChkDifference, nullptr); // this window routes nothing
    for (QSlider* s : {w->SldRed, w->SldGrn, w->SldBlu}) {
        EXPECT_EQ(s->minimum(), 0);
        EXPECT_EQ(s->maximum(), 255);
        EXPECT_EQ(s->value(), 0);
        EXPECT_EQ(s->singleStep(), 1);
        EXPECT_EQ(s->pageStep(), 20);
        // Without tracking, a slider's value changes on release and not during the drag. The test
        // of a dragged slider below depends on this.
        EXPECT_FALSE(s->hasTracking());
    }
    for (QLineEdit* f : {w->FldRed, w->FldGrn, w->FldBlu})
        EXPECT_EQ(f->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(WinMonitorSpec::Existing(), nullptr);
    delete w;
}

TEST_F(WinMeasSpecEmisMonTest, OpeningShowsTheSwatchOnlyForAMonitor)
{
    // Spectrum type 0 must not even build the swatch. The same instrument with type 1 gets a
    // visible black one.
    Connect("i1Pro", 0);
    delete Open<RecordingEmisMon>();
    EXPECT_EQ(WinMonitorSpec::Existing(), nullptr);

    Connect("i1Pro", 1);
    auto* w = Open<RecordingEmisMon>();
    EXPECT_EQ(w->SeparatorStringRG, "-");
    EXPECT_EQ(w->SeparatorStringGB, "-");
    ASSERT_NE(WinMonitorSpec::Existing(), nullptr);
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());
    EXPECT_EQ(SwatchPixel(), QColor(Qt::black));
    EXPECT_EQ(w->TxtMeasureNum->text(), QStringLiteral("Measuring 1 of 1"));
}

TEST_F(WinMeasSpecEmisMonTest, StopDropsTheWholeSpectralRangeAndLeavesTheSwatchAlone)
{
    Connect("Spectrolino", 1);
    auto* w = Open<RecordingEmisMon>();
    Click(w->BtnStartStop);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(w->BtnMeasure->isEnabled());
    // A tick with nothing waiting is the acquisition's to find out.
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Spectrolino"}));
    // Leftovers are planted at high indices, so a Stop that cleared just the start of the arrays
    // would fail. In the light window's test, Start clears avgdata[400] but leaves avgdata[401] as
    // it was; here index 401 has to be cleared too.
    w->sumx[3000] = 1;
    w->sumx2[2000] = 1;
    w->avgdata[401] = 1;
    w->cursample = 3;
    w->FldNMeasure->setEnabled(false);
    Click(w->BtnStartStop);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Start"));
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    EXPECT_EQ(w->sumx[3000], 0);
    EXPECT_EQ(w->sumx2[2000], 0);
    EXPECT_EQ(w->avgdata[401], 0);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());
}

TEST_F(WinMeasSpecEmisMonTest, MeasureAndTickRunTheMonitorAcquisitions)
{
    WinCollection* collection = FrontCollection();
    // An empty list means that the press or the tick must run no acquisition. FD-7 is such a row
    // here, whereas a tick in the light window does read it.
    const struct {
        const char* name;
        std::vector<std::string> measure, tick;
    } cases[] = {
        {"i1Pro", {"i1"}, {}}, // the tick asks the i1Pro's button first
        {"PR-655", {"PRxxx"}, {}},
        {"SpectroScan T", {}, {}},
        {"ColorEye XTH", {}, {}},
        {"FD-7", {}, {}},
    };
    for (const auto& c : cases) {
        Connect(c.name);
        auto* w = Open<RecordingEmisMon>();
        w->BtnMeasure_Action();
        EXPECT_EQ(w->calls, c.measure) << c.name;
        w->calls.clear();
        if (std::string(c.name) != "i1Pro") {
            w->Timer1_Action();
            EXPECT_EQ(w->calls, c.tick) << c.name;
        }
        delete w;
    }
    EXPECT_TRUE(collection->EnableSaveAs);

    // A driver object is started whatever the name says.
    auto driver = std::make_shared<CountingInstrument>();
    // The name is still FD-7 from the last row, for which Measure did nothing. The single
    // measurement counted below can therefore come only from the driver object.
    application->currentInstrument = driver;
    auto* w = Open<RecordingEmisMon>();
    w->BtnMeasure_Action();
    EXPECT_EQ(driver->measures, 1);
    EXPECT_TRUE(w->calls.empty());
}

TEST_F(WinMeasSpecEmisMonTest, PatchFieldsSlidersNameAndSwatchAgree)
{
    Connect("i1Pro", 1);
    auto* w = Open<RecordingEmisMon>();

    TypeAndLeave(w, w->FldRed, "128");
    EXPECT_EQ(w->SldRed->value(), 128);
    EXPECT_EQ(w->TxtNameR->text(), QStringLiteral("R128"));
    EXPECT_EQ(WinMonitorSpec::Existing()->SwatchRed, 128);
    EXPECT_EQ(SwatchPixel(), QColor(128, 0, 0));

    // The slider is moved off zero first, so that falling back to 0 is a real change. Text that is
    // no number counts as 0, and the name becomes R0 without the padding of the initial R000.
    w->SldRed->setValue(100);
    TypeAndLeave(w, w->FldRed, "abc");
    EXPECT_EQ(w->SldRed->value(), 0);
    EXPECT_EQ(w->FldRed->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtNameR->text(), QStringLiteral("R0"));
    EXPECT_EQ(WinMonitorSpec::Existing()->SwatchRed, 0);

    // A value the slider cannot hold, or a fraction, is written back as the
    // slider and the swatch take it.
    TypeAndLeave(w, w->FldBlu, "300");
    EXPECT_EQ(w->FldBlu->text(), QStringLiteral("255"));
    EXPECT_EQ(w->SldBlu->value(), 255);
    EXPECT_EQ(w->TxtNameB->text(), QStringLiteral("B255"));
    EXPECT_EQ(WinMonitorSpec::Existing()->SwatchBlue, 255);
    // The slider already stands at 12, so the truncated 12.7 does not change its value and Qt
    // sends no valueChanged. The field must still be rewritten from 12.7 to 12, which a handler
    // relying on that signal alone would miss.
    w->SldGrn->setValue(12);
    TypeAndLeave(w, w->FldGrn, "12.7");
    EXPECT_EQ(w->FldGrn->text(), QStringLiteral("12"));
    EXPECT_EQ(w->TxtNameG->text(), QStringLiteral("G12"));
    EXPECT_EQ(WinMonitorSpec::Existing()->SwatchGreen, 12);
    // All three edits meet in one pixel: red fell back to 0, green was cut to 12 and blue was held
    // at 255.
    EXPECT_EQ(SwatchPixel(), QColor(0, 12, 255));
}

TEST_F(WinMeasSpecEmisMonTest, ADraggedSliderReportsOnceOnRelease)
{
    Connect("i1Pro", 1);
    auto* w = Open<RecordingEmisMon>();
    int changes = 0;
    // Counts how often the field is rewritten. The three positions set while the slider is held
    // must add nothing, and the release adds one change, straight from 0 to 200.
    QObject::connect(w->FldGrn, &QLineEdit::textChanged, [&] { ++changes; });
    w->SldGrn->setSliderDown(true);
    for (int v : {50, 120, 200})
        w->SldGrn->setSliderPosition(v);
    EXPECT_EQ(w->FldGrn->text(), QStringLiteral("0"));
    w->SldGrn->setSliderDown(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w->FldGrn->text(), QStringLiteral("200"));
    EXPECT_EQ(w->TxtNameG->text(), QStringLiteral("G200"));
    EXPECT_EQ(WinMonitorSpec::Existing()->SwatchGreen, 200);
    EXPECT_EQ(SwatchPixel(), QColor(0, 200, 0));
}

TEST_F(WinMeasSpecEmisMonTest, RgbNamingFollowsThePatchValuesAndTheSeparators)
{
    Connect("i1Pro", 1);
    auto* w = Open<RecordingEmisMon>();
    w->ChkRGBName->click();
    EXPECT_EQ(w->PnlNaming->currentIndex(), 1);
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("R0-G0-B0"));
    w->SldRed->setValue(255);
    w->SldGrn->setValue(128);
    // Only the separator between green and blue is dropped. With the values 255, 128 and 0 the
    // name is R255-G128B0, the hyphen after red staying.
    w->CmbSeparatorGB->setCurrentIndex(3); // "none"
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("R255-G128B0"));
    EXPECT_EQ(w->FldIdentifier1->text(), QStringLiteral("R255-G128B0"));

    w->CmbSeparatorRG->setEditText(QStringLiteral("_"));
    w->SldGrn->setValue(0);
    w->SldBlu->setValue(12);
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("R255_G0B12"));
    // The word SPACE stands for a blank. No slider moves here, so the separator's own change has
    // to refresh the example.
    w->CmbSeparatorRG->setEditText(QStringLiteral("SPACE"));
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("R255 G0B12"));

    // Unticking brings back the prefix example from the unchanged fields.
    w->ChkRGBName->click();
    EXPECT_EQ(w->PnlNaming->currentIndex(), 0);
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("Untitled-0"));
    EXPECT_EQ(w->FldIdentifier1->text(), QStringLiteral("Untitled-0"));
}

TEST_F(WinMeasSpecEmisMonTest, ClosingHidesTheSwatchAndReopeningShowsItBlack)
{
    Connect("PR-655", 1);
    WinMeasSpecEmisMon* w = WinMeasSpecEmisMon::Instance();
    w->show();
    w->SldRed->setValue(90);
    EXPECT_EQ(SwatchPixel(), QColor(90, 0, 0));
    // The position is stored when the move event arrives, so events are processed first. The
    // stored values are compared with the window's own position, since the window system may not
    // place it at exactly 222, 111.
    w->move(222, 111);
    QCoreApplication::processEvents();
    EXPECT_EQ(application->WMeasSpecEmisMonLeft, w->x());
    EXPECT_EQ(application->WMeasSpecEmisMonTop, w->y());
    w->close();
    // Closing only schedules the deletion; sending the posted events carries it out, so that
    // Existing() can be checked at once. The swatch outlives the window and is merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinMeasSpecEmisMon::Existing(), nullptr);
    ASSERT_NE(WinMonitorSpec::Existing(), nullptr);
    EXPECT_FALSE(WinMonitorSpec::Existing()->isVisible());

    // Instance() alone opens the new window and brings the swatch back. It must be black, not the
    // 90, 0, 0 left by the previous window.
    WinMeasSpecEmisMon::Instance();
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());
    EXPECT_EQ(SwatchPixel(), QColor(Qt::black));
}

} // namespace
