// The chart image window as the Tools palette opens it: one window, its form
// in its designed state, and the surround colour as the only thing it acts on.
#include "app/WinTools.h"
#include "dialogs/WinMakeImageFromSpecimens.h"
#include "graph/ColorSelector.h"
#include "OnTheApplication.h"
#include "support/AppWindowTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

class ChartImageTest : public OnTheApplication<AppWindowTest> {
protected:
    void TearDown() override
    {
        delete WinMakeImageFromSpecimens::Existing();
        delete WinTools::Existing();  // the palette opened it; no later test may find it shown
        OnTheApplication::TearDown();
    }

    static WinMakeImageFromSpecimens* OpenFromPalette()
    {
        WinTools::Instance()->BvlMakeChartImage_Action();
        return WinMakeImageFromSpecimens::Existing();
    }
};

} // namespace

TEST_F(ChartImageTest, OpensOnceInItsDesignedState)
{
    WinMakeImageFromSpecimens* w = OpenFromPalette();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OpenFromPalette(), w);
    EXPECT_EQ(w->windowTitle(), "Make Chart Image from Specimens");
    EXPECT_EQ(w->ContentWidth(), 870);
    EXPECT_EQ(w->ContentHeight(), 650);
    EXPECT_TRUE(w->ByRows);
    EXPECT_TRUE(w->SurroundColor == (Color{255, 255, 255}));
    EXPECT_EQ(w->TabLayout->currentIndex(), 0);
    EXPECT_EQ(w->TabLayout->tabText(1), "Manual");
    EXPECT_EQ(w->LstPatches->rowCount(), 0);
    EXPECT_EQ(w->LstPatches->horizontalHeaderItem(0)->text(), "Id");
    EXPECT_EQ(w->FldChartName->text(), "Untitled");
    EXPECT_EQ(w->PopUnits->currentText(), "cm");
    EXPECT_EQ(w->PopRGBSpace->currentText(), "Adobe 1998");
    EXPECT_EQ(w->PopObserver->currentText(), QString::fromUtf8("1931 2°"));
    ASSERT_EQ(w->PopIlluminant->count(), 30);
    EXPECT_EQ(w->PopIlluminant->currentText(), "D65");
    EXPECT_EQ(w->PopIlluminant->itemText(19), "LEDB1");
    EXPECT_EQ(w->PopIlluminant->itemText(26), "LEDV1");
    EXPECT_EQ(w->PopIlluminant->itemText(29), "ID65");
    EXPECT_TRUE(w->RdoLab->isChecked());
    EXPECT_FALSE(w->BtnAddPatches->isEnabled());
    EXPECT_FALSE(w->BtnClear->isEnabled());
    EXPECT_TRUE(w->BtnCreate->isEnabled());
    EXPECT_TRUE(w->BvlByRows->isChecked());
    EXPECT_FALSE(w->BvlByColumns->isChecked());

    // The order buttons keep their drawn state and change nothing.
    w->BvlByColumns->click();
    w->BvlByRows->click();
    EXPECT_TRUE(w->BvlByRows->isChecked());
    EXPECT_FALSE(w->BvlByColumns->isChecked());
    EXPECT_TRUE(w->ByRows);
}

TEST_F(ChartImageTest, TheSpecimensGroupFollowsTheBottomEdge)
{
    WinMakeImageFromSpecimens* w = OpenFromPalette();
    w->SetContentSize(870, 750, true);
    EXPECT_EQ(w->GroupBox1->y(), 450);
    EXPECT_EQ(w->GroupBox1->y() + w->GroupBox1->height(), w->ContentHeight() - 10);
    EXPECT_EQ(w->LstPatches->geometry(), QRect(10, 20, 240, 150));
}

TEST_F(ChartImageTest, TheSurroundSelectorPicksFromTheColourShownAndAppliesWhatThePickerLeaves)
{
    WinMakeImageFromSpecimens* w = OpenFromPalette();
    rec.ColorAnswers.push_back(Color{10, 20, 30});
    EXPECT_TRUE(w->CSelSurround_MouseDown(5, 5));
    EXPECT_EQ(rec.ColorPrompts, (std::vector<std::string>{"Select the patch surround color"}));
    EXPECT_TRUE(w->CSelSurround->RctColor()->FillColor == (Color{10, 20, 30}));
    EXPECT_TRUE(w->SurroundColor == (Color{10, 20, 30}));

    // A cancelled picker leaves the colour it started from.
    EXPECT_TRUE(w->CSelSurround_MouseDown(5, 5));
    EXPECT_TRUE(w->SurroundColor == (Color{10, 20, 30}));

    // Closed, the next press of the palette button gives a new, white window.
    w->close();
    WinMakeImageFromSpecimens* again = OpenFromPalette();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->SurroundColor == (Color{255, 255, 255}));
}
