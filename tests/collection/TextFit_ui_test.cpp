// Every caption and value fits its control at the default font; a number too
// wide for its column widens the column or is drawn smaller, never cut.
#include "TextFitFixture.h"
#include "lighting/WinLighting.h"

namespace {

TEST_F(TextFit, CollectionWindowValuesFitInEveryPanelAndListColumn)
{
    WinCollection* w = NewWindow("A");
    w->show();
    w->AddSpecimen(Measured("red", 3, 0.5));
    // Lamps of a hundred thousand lux and more: values of eight and nine digits.
    w->AddSpecimen(Measured("lamp", 0, 1000.0));
    w->AddSpecimen(Measured("brighter lamp", 0, 2000.0));
    w->AddSpecimen(Measured("dim lamp", 0, 20.0));
    w->AddSpecimen(Measured("monitor white", 1, 500.0));
    w->AddSpecimen(Measured("monitor grey", 1, 100.0));

    struct State {
        const char* what;
        std::initializer_list<int> rows;
        int lightUnits;  // and monitor units
    } states[] = {
        {"one reflective", {0}, 0}, {"one lamp", {1}, 0},       {"one lamp, radiometric", {1}, 1},
        {"two lamps", {1, 2}, 0},   {"two lamps, radiometric", {1, 2}, 1}, {"three lamps", {1, 2, 3}, 0},
        {"one monitor, radiometric", {4}, 1}, {"two monitors, radiometric", {4, 5}, 1},
        {"a lamp and two monitors, radiometric", {3, 4, 5}, 1},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.what);
        w->PopLightUnits->setCurrentIndex(s.lightUnits);
        w->PopMonitorUnits->setCurrentIndex(s.lightUnits);
        Select(*w, s.rows);
        w->UpdateList();
        EXPECT_TRUE(text_fit::TextsThatDoNotFit(w).empty()) << Joined(text_fit::TextsThatDoNotFit(w));
    }

    // Seven value columns in a list two hundred points wide.
    w->PopNCol->setCurrentIndex(7);
    const char* headings[] = {"b*", "h(ab)", "X", "CCT", "CIECAM02 h", "Prod. Date", "u'"};
    QComboBox* popups[] = {w->PopCol3, w->PopCol4, w->PopCol5, w->PopCol6, w->PopCol7, w->PopCol8, w->PopCol9};
    for (int i = 0; i < 7; ++i)
        popups[i]->setCurrentText(QString::fromUtf8(headings[i]));
    QApplication::processEvents();
    EXPECT_TRUE(text_fit::TextsThatDoNotFit(w->LstId).empty()) << Joined(text_fit::TextsThatDoNotFit(w->LstId));

    for (int page = 0; page < w->PnlProperties->count(); ++page) {
        w->PnlProperties->setCurrentIndex(page);
        EXPECT_TRUE(text_fit::TextsThatDoNotFit(w->PnlProperties).empty())
            << page << Joined(text_fit::TextsThatDoNotFit(w->PnlProperties));
    }
}

} // namespace

namespace {

TEST_F(TextFit, TheLightingWindowsOutOfRangeMessageShowsWhole)
{
    WinLighting* w = WinLighting::Instance();
    w->show();
    w->LbLOOR->setVisible(true);
    const auto found = text_fit::TextsThatDoNotFit(w->LbLOOR);
    EXPECT_TRUE(found.empty()) << Joined(found);
    EXPECT_TRUE(w->LbLOOR->font().bold());
}

} // namespace
