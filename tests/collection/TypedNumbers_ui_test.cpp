// Every field that takes a number above a bound, given the largest and
// smallest finite numbers: each is refused with its message and the value in
// force kept, or taken with every value it leads to a finite number.
#include "calculator/WinCalculate.h"
#include "charts/WinDefineChartRefl.h"
#include "collection/WinMakeLightSource.h"
#include "common/BinaryIO.h"
#include "difference/DifferenceWindowFixture.h"
#include "support/CountingSpecimen.h"
#include "support/FiniteColorimetry.h"
#include "support/TopLevelWindows.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// What one typed value came to: refused (with how many messages) and whether
// what was in force stayed; or taken, with what is not finite after it.
struct Outcome {
    bool refused = false;
    std::size_t messages = 0;
    bool kept = true;  // refused: what was in force stayed; taken: it took effect
    std::vector<std::string> notFinite;
};

// A black's densities are infinite, as a measured black's are: a product
// that rounds to zero is such a black.
bool Black(const Specimen& s)
{
    // The comparison with zero is exact: -0 counts as zero, while a NaN or the smallest subnormal
    // makes the specimen something other than black.
    const auto grid = s.Data1nm.Read();
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
        if (grid[i] != 0)
            return false;
    return true;
}

// Each helper below that returns an Outcome types a text into one field, runs the handler a user
// would set off, and reports what followed. Apart from ScaleBy, which clears them itself, they
// count the messages already in rec, so the caller must clear those first.
class TypedNumbers : public DifferenceWindowTest {
protected:
    void TearDown() override
    {
        delete WinDefineChartRefl::Existing();
        DeleteAllWindows();
        DifferenceWindowTest::TearDown();
    }

    static void AddNotFinite(std::vector<std::string>& out, const std::string& where, const Specimen& s)
    {
        // A density that is not finite is excused for a black alone; other names are reported for
        // a black too.
        for (const std::string& name : NonFiniteColorimetry(s))
            if (!Black(s) || name.find("dens") == std::string::npos)
                out.push_back(where + " " + s.Id1 + " " + name);
        // Checked apart from the colorimetry, because a sample such as 5e307 is a finite double
        // yet far above the largest single-precision number, about 3.4e38. The break leaves one
        // entry per specimen instead of one per grid point.
        for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
            if (!HeldAsSingle(s.Data1nm.Read()[i])) {
                out.push_back(where + " " + s.Id1 + " a sample no document stores");
                break;
            }
    }

    static std::vector<std::string> NotFiniteIn(WinCollection& c, const std::string& where)
    {
        std::vector<std::string> out;
        for (const auto& s : c.Collection().spec)
            AddNotFinite(out, where, *s);
        return out;
    }

    // The collection's adapting luminance, with a surface and a light in it.
    Outcome CollectionLa(const std::string& typed)
    {
        // The window is made once and serves the later calls, so the luminance in force carries
        // over from one typed value to the next.
        if (!laWindow) {
            laWindow = NewWindow("La");
            laWindow->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
            laWindow->AddSpecimen(FlatSpecimen("lamp", 0, 2.0));
        }
        WinCollection* c = laWindow;
        const double before = c->Conditions().LuminanceAmbient;
        c->FldCIECAM02La->setText(QString::fromStdString(typed));
        c->FldCIECAM02La_LostFocus();
        Outcome o;
        o.messages = rec.Messages.size();
        o.refused = o.messages > 0;
        // True in two cases: refused with the luminance unchanged, or taken with it changed. A
        // value taken while equal to the one in force would therefore count as not kept, so a row
        // must type something new.
        o.kept = o.refused == (c->Conditions().LuminanceAmbient == before);
        o.notFinite = NotFiniteIn(*c, "La");
        return o;
    }

    // One of the Difference window's fields, with a pair whose differences
    // are all finite before.
    Outcome DifferenceField(QLineEdit* WinDifference::*field, double DifferenceState::*value,
                            const std::string& typed)
    {
        // The cast is unchecked: a window already held in diff must be a CountingDifference, as
        // NewDifference makes it. The pair is added only while there is no reference, so repeated
        // calls work on the same two specimens.
        CountingDifference* w = diff ? static_cast<CountingDifference*>(diff.data()) : NewDifference();
        if (w->ref.empty()) {
            w->AddReference(*Measured("ref", 3, 0.9));
            w->AddTest(*Measured("test", 3, 0.5));
        }
        // One flag per value, the arrays laid end to end, so that the lists taken before and after
        // the commit can be compared index by index.
        const auto finite = [w] {
            std::vector<bool> out;
            for (const std::vector<double>* a : w->DifferenceArrays())
                for (double v : *a)
                    out.push_back(std::isfinite(v));
            return out;
        };
        const std::vector<bool> finiteBefore = finite();
        const double before = w->*value;
        Commit(w->*field, QString::fromStdString(typed));
        Outcome o;
        o.messages = rec.Messages.size();
        o.refused = o.messages > 0;
        o.kept = o.refused == (w->*value == before);
        const std::vector<bool> finiteAfter = finite();
        // Only a value that was finite before and is no longer so is reported. The double bound
        // keeps the index inside both lists should the arrays change length.
        for (std::size_t k = 0; k < finiteBefore.size() && k < finiteAfter.size(); ++k)
            if (finiteBefore[k] && !finiteAfter[k])
                o.notFinite.push_back("difference value " + std::to_string(k));
        // Back to the value the other rows start from.
        Commit(w->*field, QString::number(before, 'g', 17));
        // The outcome was filled in before the value was put back, so a message from that second
        // commit is not counted in it. Seventeen significant digits are enough for the text to
        // read back as the same double.
        return o;
    }

    // Works on a new collection at each call, so that the number of specimens afterwards tells
    // whether results were added.
    Outcome ScaleBy(const std::string& typed)
    {
        WinCollection* c = application->NewCollectionWindow();
        c->AddSpecimen(FlatSpecimen("grey", 3, 0.5));
        c->AddSpecimen(FlatSpecimen("lamp", 0, 2.0));
        windowRegistry().notifyActivated(c);
        // Runs at the return, after the outcome has taken its own strings from the collection, and
        // clears the modified mark before the window is deleted.
        const auto close = qScopeGuard([c] {
            c->Session().SetModified(false);
            delete c;
        });
        WinCalculate* w = WinCalculate::Instance();
        // The calculation window is shared between calls, so what an earlier call left in it is
        // cleared before the two specimens, rows 0 and 1, are dropped.
        w->BtnClearAll_Action();
        w->Lst1_DropObject("0\t1");
        w->PopOp1->setCurrentIndex(6);
        w->FldVal1->setText(QString::fromStdString(typed));
        // Cleared just before the action, so that only messages from the calculation itself are
        // counted, not those from setting it up.
        rec.Messages.clear();
        w->BtnCalculate_Action();
        Outcome o;
        o.messages = rec.Messages.size();
        o.refused = o.messages > 0;
        // A refusal must leave the two specimens alone; a calculation adds one result for each,
        // giving four. Three would fail either way.
        o.kept = c->Collection().spec.size() == (o.refused ? 2u : 4u);
        o.notFinite = NotFiniteIn(*c, "Scale by");
        return o;
    }

    // The quantity must be the text of a whole number, since it is also the count of lights
    // expected in the new collection: "2" must give two specimens when taken, and none when
    // refused.
    Outcome LightSource(bool planckian, const std::string& initial, const std::string& increment,
                        const std::string& quantity)
    {
        WinCollection* c = application->NewCollectionWindow();
        windowRegistry().notifyActivated(c);
        const auto close = qScopeGuard([c] {
            c->Session().SetModified(false);
            delete c;
        });
        WinMakeLightSource* w = WinMakeLightSource::Instance();
        (planckian ? w->RdoPlanckian : w->RdoDSeries)->setChecked(true);
        w->FldInitialCCT->setText(QString::fromStdString(initial));
        w->FldCCTInc->setText(QString::fromStdString(increment));
        w->FldNumIllum->setText(QString::fromStdString(quantity));
        w->BtnCreate_Action();
        Outcome o;
        o.messages = rec.Messages.size();
        o.refused = o.messages > 0;
        o.kept = c->Collection().spec.size() == (o.refused ? 0u : static_cast<std::size_t>(std::stoi(quantity)));
        o.notFinite = NotFiniteIn(*c, planckian ? "Planckian" : "daylight");
        return o;
    }

    // A field of the chart editor's grid of three by two; the editor shows no
    // message for a request it refuses, and adds nothing.
    Outcome ChartGrid(QLineEdit* WinDefineChartRefl::*field, const std::string& typed)
    {
        WinDefineChartRefl* w = WinDefineChartRefl::Instance();
        // The editor is shared between calls, so the patches of the last call are removed and all
        // the grid's fields set again. The typed text goes in last, over the default of the one
        // field under test.
        w->LstPatches->setRowCount(0);
        w->FldRectNumH->setText("3");
        w->FldRectNumV->setText("2");
        for (QLineEdit* f : {w->FldRectP1ULX, w->FldRectP1ULY, w->FldRectSpaceH, w->FldRectSpaceV})
            f->setText("0.5");
        w->FldRectSizeW->setText("1.5");
        w->FldRectSizeH->setText("1");
        (w->*field)->setText(QString::fromStdString(typed));
        w->BtnAddPatches_Action();
        Outcome o;
        o.messages = rec.Messages.size();
        // With no message to go by, an empty list is what marks a refusal. A request that is taken
        // must give all 3 x 2 = 6 patches; a grid laid in part, say four, counts as not kept.
        o.refused = w->LstPatches->rowCount() == 0;
        o.kept = o.refused || w->LstPatches->rowCount() == 6;
        for (int r = 0; r < w->LstPatches->rowCount(); ++r)
            for (int col : {2, 3}) {
                // Read back from the text shown: strtod gives infinity for "inf" or for a number
                // too large for a double, and NaN for "nan", and both are reported.
                const std::string text = w->LstPatches->item(r, col)->text().toStdString();
                if (!std::isfinite(std::strtod(text.c_str(), nullptr)))
                    o.notFinite.push_back("patch " + std::to_string(r) + " at " + text);
            }
        return o;
    }

    // Null until CollectionLa is first called; the test framework builds a new fixture for each
    // test, so it is null again at the start of the next.
    WinCollection* laWindow = nullptr;
};

TEST_F(TypedNumbers, EachFieldRefusesAValueOrGivesFiniteValuesFromIt)
{
    // Beside the ends of the double range stand 3.4e38, just under the largest single-precision
    // number, 5e-324, the smallest subnormal, 1e-308, also subnormal, and -0, which compares equal
    // to zero but carries a sign.
    const std::vector<std::string> values = {
        "1.7976931348623157e308", "1.7e308", "1e308", "3.4e38", "-1.7976931348623157e308", "-1.7e308",
        "-1e308", "-3.4e38", "5e-324", "1e-308", "-0"};
    using Field = std::function<Outcome(const std::string&)>;
    // The CCT rows make one light and the increment rows two, so that there is a step between
    // lights for the increment to act on.
    std::vector<std::pair<std::string, Field>> fields = {
        {"collection La", [&](const std::string& v) { return CollectionLa(v); }},
        {"Scale by", [&](const std::string& v) { return ScaleBy(v); }},
        {"Planckian CCT", [&](const std::string& v) { return LightSource(true, v, "100", "1"); }},
        {"Planckian increment", [&](const std::string& v) { return LightSource(true, "5000", v, "2"); }},
        {"daylight CCT", [&](const std::string& v) { return LightSource(false, v, "100", "1"); }},
        {"daylight increment", [&](const std::string& v) { return LightSource(false, "5000", v, "2"); }},
        {"Difference La",
         [&](const std::string& v) {
             return DifferenceField(&WinDifference::FldCIECAM02La, &DifferenceState::LuminanceAmbient, v);
         }},
        {"Difference threshold dE00",
         [&](const std::string& v) {
             return DifferenceField(&WinDifference::FldThreshdE2000, &DifferenceState::ThreshdE2000, v);
         }},
    };
    const std::pair<const char*, QLineEdit* WinDifference::*> weights[] = {
        {"CMC l", &WinDifference::FldCMCl},     {"CMC c", &WinDifference::FldCMCc},
        {"1994 kL", &WinDifference::Fld1994kL}, {"1994 kC", &WinDifference::Fld1994kC},
        {"1994 kH", &WinDifference::Fld1994kH}, {"2000 kL", &WinDifference::Fld2000kL},
        {"2000 kC", &WinDifference::Fld2000kC}, {"2000 kH", &WinDifference::Fld2000kH}};
    // Paired with weights by position, so both lists must keep the same order: entry 2 is
    // Fld1994kL there and kL94 here. Out of step, a row would type into one weight and watch
    // another.
    double DifferenceState::* const weightValues[] = {
        &DifferenceState::CMCl,   &DifferenceState::CMCc,   &DifferenceState::kL94,   &DifferenceState::kC94,
        &DifferenceState::kH94,   &DifferenceState::kL2000, &DifferenceState::kC2000, &DifferenceState::kH2000};
    for (std::size_t k = 0; k < std::size(weights); ++k) {
        // Local copies for the lambda to capture by value: it is called after this loop has ended,
        // when a reference to them would dangle.
        const auto field = weights[k].second;
        const auto value = weightValues[k];
        fields.emplace_back(std::string("Difference weight ") + weights[k].first,
                            [&, field, value](const std::string& v) { return DifferenceField(field, value, v); });
    }
    const std::pair<const char*, QLineEdit* WinDefineChartRefl::*> grid[] = {
        {"X", &WinDefineChartRefl::FldRectP1ULX},         {"Y", &WinDefineChartRefl::FldRectP1ULY},
        {"width", &WinDefineChartRefl::FldRectSizeW},     {"height", &WinDefineChartRefl::FldRectSizeH},
        {"gap across", &WinDefineChartRefl::FldRectSpaceH}, {"gap down", &WinDefineChartRefl::FldRectSpaceV}};
    for (const auto& g : grid) {
        const auto field = g.second;
        fields.emplace_back(std::string("chart grid ") + g.first,
                            [&, field](const std::string& v) { return ChartGrid(field, v); });
    }

    // Eight fields listed singly, eight weights and six grid fields make 22, each given the 11
    // values: 242 cases in one test.
    for (const auto& [name, apply] : fields)
        for (const std::string& v : values) {
            SCOPED_TRACE(name + " " + v);
            // The helpers take a message for a refusal, so one left from the case before would
            // make a taken value look refused.
            rec.Messages.clear();
            const Outcome o = apply(v);
            EXPECT_LE(o.messages, 1u);
            EXPECT_TRUE(o.kept) << (o.refused ? "refused" : "taken");
            // Compared with an empty list instead of asking empty(), so that a failure prints the
            // names of the values at fault.
            EXPECT_EQ(o.notFinite, std::vector<std::string>{});
        }
}

TEST_F(TypedNumbers, ARefusedFieldShowsTheValueInForceAsATextThatReadsBackAsIt)
{
    // A mask would show 1e-100 as "0", which the next focus loss would take
    // or refuse; 1e308 keeps the field's own look where that reads back.
    CountingDifference* d = NewDifference();
    WinCollection* c = NewWindow("La");
    struct Field {
        const char* name;
        QLineEdit* field;
        std::function<double()> inForce;
        std::function<void(const QString&)> leave;
    };
    // The inner lambda copies the pointer, as the outer one's parameter is gone by the time the
    // field is left.
    const auto leaveDifference = [](QLineEdit* f) { return [f](const QString& t) { Commit(f, t); }; };
    const Field fields[] = {
        {"Difference threshold dE00", d->FldThreshdE2000, [d] { return d->ThreshdE2000; },
         leaveDifference(d->FldThreshdE2000)},
        {"Difference weight CMC l", d->FldCMCl, [d] { return d->CMCl; }, leaveDifference(d->FldCMCl)},
        {"Difference La", d->FldCIECAM02La, [d] { return d->LuminanceAmbient; }, leaveDifference(d->FldCIECAM02La)},
        {"collection La", c->FldCIECAM02La, [c] { return c->Conditions().LuminanceAmbient; },
         [c](const QString& t) {
             c->FldCIECAM02La->setText(t);
             c->FldCIECAM02La_LostFocus();
         }},
    };
    struct Value {
        const char* typed;
        const char* shown;  // after a refusal; null: the field's own look
    };
    // 0.30000000000000004 is the double next above 0.3 and needs all its 17 digits: shown as "0.3"
    // it would read back as another number.
    const Value values[] = {{"1e-100", "1e-100"}, {"1e308", nullptr}, {"2.5", "2.5"},
                            {"0.30000000000000004", "0.30000000000000004"}};
    for (const Field& f : fields)
        for (const Value& v : values) {
            SCOPED_TRACE(std::string(f.name) + " " + v.typed);
            // Twice: a slider moved by the first leaves the typed value to the second.
            f.leave(v.typed);
            f.leave(v.typed);
            const double inForce = f.inForce();
            // Stops the test if the value was not taken exactly, since the refusal below would
            // then be checked against some other value in force.
            ASSERT_EQ(inForce, std::strtod(v.typed, nullptr));
            // Drops what the two accepted entries may have raised, so that the single message
            // expected next belongs to "-1".
            rec.Messages.clear();
            f.leave("-1");
            ASSERT_EQ(rec.Messages.size(), 1u);
            EXPECT_EQ(f.inForce(), inForce);
            if (v.shown) {
                EXPECT_EQ(f.field->text().toStdString(), v.shown);
            }
            // Holds for 1e308 as well, whose look is left open above: whatever the field shows
            // must read back as the very double in force, so that leaving it again changes
            // nothing.
            EXPECT_EQ(ValLocal(f.field->text().toStdString()), inForce);
        }
}

} // namespace
