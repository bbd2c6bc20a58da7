// The Difference window's results: the selected pair's values and colours,
// the statistics, the density page and recalculation under new conditions.
#include "difference/DifferenceWindowFixture.h"

namespace {

// The window colours these labels through the palette's WindowText role, so the tests read that
// role to learn the colour.
QColor TextColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

TEST_F(DifferenceWindowTest, TheSelectedPairShowsItsValuesColouredByTheirThresholds)
{
    CountingDifference* w = NewDifference();
    // A lone reference serves all three tests below: rows 1 and 2 have no reference row of their
    // own, yet each gets compared with this one.
    w->AddReference(*Measured("ref", 3, 0.5));
    w->AddTest(*Measured("near", 3, 0.51));
    w->AddTest(*Measured("far", 3, 0.9));
    w->AddTest(*Measured("glass", 4, 0.5));
    // The first test to meet a reference is selected without a click, and adding more tests leaves
    // that selection alone. The labels checked next rely on it.
    ASSERT_EQ(w->SelectedTestRows(), std::vector<int>{0});

    const QColor green(0, 144, 0), red(224, 32, 0);
    EXPECT_EQ(w->LbldEab->text().toStdString(), Format(w->dEab[0], "#0.0"));
    EXPECT_EQ(TextColour(w->LbldEab), w->dEab[0] <= w->ThreshdEab ? green : red);
    EXPECT_EQ(w->LblPassFail->text(), "Pass");
    EXPECT_EQ(TextColour(w->LblPassFail), green);
    // The density page follows the type of the pair: 2 for this type 3 pair, 3 for a type 4 pair,
    // and 0 in a window that has no pair yet.
    EXPECT_EQ(w->PnlDensity->currentIndex(), 2);
    EXPECT_FALSE(w->LbldVdensr->text().isEmpty());
    EXPECT_EQ(w->LblMetric->text(), "dE(ab)");
    EXPECT_FALSE(w->LblMean->text().isEmpty());

    SelectRows(w->LstTest, {1});
    EXPECT_GT(w->dEab[1], w->ThreshdEab);
    EXPECT_EQ(w->LblPassFail->text(), "Fail");
    EXPECT_EQ(TextColour(w->LbldEab), red);
    EXPECT_EQ(TextColour(w->LblPassFail), red);

    // Another metric decides the verdict alone.
    w->PopPFMetric->setCurrentText("dE94");
    EXPECT_EQ(w->PassFail, "dE94");
    // The threshold is set equal to the difference itself, so the Pass below shows that a
    // difference exactly at its threshold still passes. Writing the member runs no handler, hence
    // the step to row 0 and back, which makes the window show the pair again.
    w->ThreshdE94 = w->dE94[1];
    SelectRows(w->LstTest, {0});
    SelectRows(w->LstTest, {1});
    EXPECT_EQ(w->LblPassFail->text(), "Pass");

    // Type 4 against a type 3 reference can't be compared: the numbers go blank and the patch
    // hides instead of keeping those of the last pair. Selecting row 0 again must bring both back.
    SelectRows(w->LstTest, {2});
    EXPECT_EQ(w->LblPassFail->text(), "Mismatched types");
    EXPECT_EQ(TextColour(w->LblPassFail), QColor(255, 240, 0));
    EXPECT_TRUE(w->LbldEab->text().isEmpty());
    EXPECT_TRUE(w->ColorPatch1->isHidden());
    SelectRows(w->LstTest, {0});
    EXPECT_FALSE(w->ColorPatch1->isHidden());
    EXPECT_FALSE(w->LbldEab->text().isEmpty());
}

// Every change of condition, metric or threshold refreshes the group of the
// selected pair along with the list, without a new click on the row.
TEST_F(DifferenceWindowTest, TheSelectedPairsGroupAgreesWithTheListAfterEveryChange)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("ref", 3, 0.5));
    w->AddTest(*Measured("near", 3, 0.51));
    w->AddTest(*Measured("far", 3, 0.6));
    SelectRows(w->LstTest, {1});

    // The steps add up, each starting from the state the earlier ones left, so their order
    // matters. The thresholds come after the switch to dE2000 because they must decide the
    // verdict. The lambdas read dE2000[1] when they run, under the conditions then in force: a
    // difference of 8 would give thresholds of 8.5, which passes, and 4, which fails.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"illuminant A", [&] { w->PopIlluminant->setCurrentIndex(0); }},
        {"10 degree observer", [&] { w->PopObserver->setCurrentIndex(1); }},
        {"dark surround", [&] { w->PopViewCond->setCurrentText("dark"); }},
        {"metric dE2000", [&] { w->PopPFMetric->setCurrentText("dE2000"); }},
        {"threshold above", [&] { Commit(w->FldThreshdE2000, QString::number(w->dE2000[1] + 0.5)); }},
        {"threshold below", [&] { Commit(w->FldThreshdE2000, QString::number(w->dE2000[1] / 2)); }},
        {"metric dE(ab)", [&] { w->PopPFMetric->setCurrentText("dE(ab)"); }},
        {"illuminant D65", [&] { w->PopIlluminant->setCurrentIndex(w->PopIlluminant->findText("D65")); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // Stops the test before testpf[1] is read if the list of verdicts has the wrong size.
        ASSERT_EQ(w->testpf.size(), 2u);
        EXPECT_EQ(w->LblPassFail->text(), w->testpf[1] ? "Pass" : "Fail");
        EXPECT_EQ(w->LbldEab->text().toStdString(), Format(w->dEab[1], "#0.0"));
        EXPECT_EQ(w->LbldE2000->text().toStdString(), Format(w->dE2000[1], "#0.0"));
    }
}

TEST_F(DifferenceWindowTest, StatisticsOfNoPairAreNotAvailable)
{
    CountingDifference* w = NewDifference();
    // A test without a reference makes no pair, so there is nothing to average, yet the metric's
    // name must still follow the choice.
    w->AddTest(*Measured("t", 3));
    w->PopPFMetric->setCurrentText("dE94");
    EXPECT_EQ(Text(w->LblMetric), "dE94");
    for (const QLabel* l : {w->LblMean, w->LblStdDev, w->LblMaximum})
        EXPECT_EQ(Text(l), "n/a");
}

TEST_F(DifferenceWindowTest, ATransmissivePairFillsItsDensityPageAndClearingEmptiesEveryResult)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("filter", 4, 0.5));
    w->AddTest(*Measured("sample", 4, 0.4));
    EXPECT_EQ(w->PnlDensity->currentIndex(), 3);
    ASSERT_FALSE(std::isnan(w->dVdens[0]));
    // Density is the negative logarithm of transmittance: where the filter passes 0.5 and the
    // sample 0.4, the difference is log10(0.5 / 0.4), about 0.097.
    EXPECT_GT(w->dVdens[0], 0.0);  // less light through: denser
    EXPECT_EQ(Text(w->LbldVdenst), Format(w->dVdens[0], "-#0.000"));
    EXPECT_FALSE(w->LbldMdensRt->text().isEmpty());

    const QString caption = w->TxtObsIllum->text();
    w->ClearDifferences();
    // Counting the labels keeps the loop from succeeding on nothing, as it would if the object
    // names changed. A result label added to or taken from the form changes the 55 expected below.
    int results = 0;
    for (const QLabel* l : w->Content()->findChildren<QLabel*>()) {
        const QString name = l->objectName();
        if (name.startsWith("Lbld") || name == "LblPassFail" || name == "LblMetric" || name == "LblMean" ||
            name == "LblStdDev" || name == "LblMaximum") {
            ++results;
            EXPECT_TRUE(l->text().isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(results, 55);
    // Clearing takes away results only: the caption of the conditions and the specimens in the
    // lists stay.
    EXPECT_EQ(w->TxtObsIllum->text(), caption);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "1 specimen");
}

TEST_F(DifferenceWindowTest, ChangedConditionsGiveEveryCopyWhatAFullComputationGives)
{
    // After each change of the conditions every copy holds the values a copy
    // computed from scratch under the window's conditions holds, to the bit,
    // whichever part the change recomputed.
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    auto light = Measured("lamp", 0, 2.0);
    WinCollection* chart = NewWindow("Chart");
    for (int k = 0; k < 6; ++k)
        chart->AddSpecimen(Measured("t" + std::to_string(k), k == 5 ? 4 : 3, 0.1 + 0.15 * k));
    chart->AddSpecimen(light);
    // The seven rows mix types 3, 4 and 0, so the copies don't all share the type of the
    // reference.
    w->LstTest_DropObject("0\t1\t2\t3\t4\t5\t6");
    ASSERT_EQ(w->TestModel()->rowCount(), 7);

    auto expectFresh = [&](const char* step) {
        static const Array2D<double> none(3, 3);
        for (const auto& copies : {w->ref, w->test})
            for (const auto& s : copies) {
                // The full computation runs on a copy, which leaves the values held by the window
                // untouched for the comparison and for later steps.
                Specimen fresh = *s;
                fresh.ComputeColorimetry(w->observer, w->ColorimetryIlluminant, w->RelCalculate, w->RelSpec.get(),
                                         w->RelRefCalculate, w->RelRefSpec.get(), w->LuminanceAmbient, w->Ccoef,
                                         w->ChromInductFactor, w->DegreeOfAdapt,
                                         w->matXYZtoRGB ? *w->matXYZtoRGB : none, w->minvgamma, w->compand);
                const double held[] = {s->Xt, s->Yt, s->Zt, s->Derived().Lstar, s->Derived().astar, s->Derived().bstar, s->Derived().JCAM02, s->Derived().CCAM02,
                                       s->Derived().HCAM02, s->Derived().aCAM02, s->Derived().bCAM02, s->CIECAM02La, s->CIECAM02F, s->Derived().domwave};
                const double made[] = {fresh.Xt, fresh.Yt, fresh.Zt, fresh.Derived().Lstar, fresh.Derived().astar, fresh.Derived().bstar,
                                       fresh.Derived().JCAM02, fresh.Derived().CCAM02, fresh.Derived().HCAM02, fresh.Derived().aCAM02, fresh.Derived().bCAM02,
                                       fresh.CIECAM02La, fresh.CIECAM02F, fresh.Derived().domwave};
                // The comparison is exact, without a tolerance. A NaN would fail too, since it
                // doesn't equal itself, so these specimens must give a number for each value
                // listed.
                for (std::size_t k = 0; k < std::size(held); ++k)
                    EXPECT_EQ(held[k], made[k]) << step << ": " << s->Id1 << " value " << k;
            }
    };
    expectFresh("dropped");
    w->SldLa->setValue(w->SldLa->value() + 1);
    expectFresh("La step");
    EXPECT_EQ(w->test[0]->CIECAM02La, w->LuminanceAmbient);
    Commit(w->FldCIECAM02La, "87.5");
    expectFresh("La typed");
    w->PopViewCond->setCurrentText("dark");
    expectFresh("surround");
    // Picks whichever of 4 and 2 is not current, because setting a combo box to the index it
    // already has signals no change.
    w->PopIlluminant->setCurrentIndex(w->PopIlluminant->currentIndex() == 4 ? 2 : 4);
    expectFresh("illuminant");
    w->PopObserver->setCurrentIndex(1);
    expectFresh("observer");
    // The luminance step is repeated because it now has to build on values made for the new
    // observer. Anything kept from the old one would show up here.
    w->SldLa->setValue(w->SldLa->value() + 1);
    expectFresh("La step under the new observer");
}

} // namespace
