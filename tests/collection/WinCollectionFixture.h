#pragma once
// Collection windows with real specimens for the window tests, on the shared
// window fixture (the swatches use its settings' monitor space, drops and
// pastes ask the window registry for the front window).
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/TopLevelWindows.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CollectionWindowTest : public AppWindowTest {
protected:
    void TearDown() override
    {
        for (auto& w : windows)
            if (w) {
                w->Session().SetModified(false);
                delete w.data();
            }
        AppWindowTest::TearDown();
    }

    // A new collection window, made the front window.
    WinCollection* NewWindow(const QString& title)
    {
        auto* w = new WinCollection;
        w->setWindowTitle(title);
        windows.emplace_back(w);
        windowRegistry().notifyActivated(w);
        return w;
    }

    // A 380 to 730 nm, 10 nm spectrum whose values rise with `level`.
    static std::shared_ptr<Specimen> Measured(const std::string& id, int64_t type = 3, double level = 0.5)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = id;
        s->Type = type;
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        s->NumData = 36;
        for (int i = 0; i < 36; ++i)
            s->DataOriginal[static_cast<std::size_t>(i)] = level * (0.5 + 0.5 * i / 35.0);
        return s;
    }

    static std::vector<int64_t> RowIndices(const WinCollection& w)
    {
        std::vector<int64_t> out;
        for (int r = 0; r < w.ListModel()->rowCount(); ++r)
            out.push_back(w.RowSpecIndex(r));
        return out;
    }

    static std::vector<std::string> RowIds(const WinCollection& w)
    {
        std::vector<std::string> out;
        for (int r = 0; r < w.ListModel()->rowCount(); ++r)
            out.push_back(w.ListModel()->Cell(r, 1).toStdString());
        return out;
    }

    // One selection change, as a click would make it.
    static void Select(WinCollection& w, std::initializer_list<int> rows)
    {
        QItemSelection selection;
        for (int r : rows)
            selection.select(w.ListModel()->index(r, 0), w.ListModel()->index(r, 0));
        w.LstId->selectionModel()->select(selection,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // A new window, active, showing `s` alone in edit mode; at `limits`
    // where given.
    WinCollection* EditWindowShowing(const QString& title, std::shared_ptr<Specimen> s,
                                     const LongTextFields::Limits* limits = nullptr)
    {
        WinCollection* w = NewWindow(title);
        if (limits)
            w->LongTexts().SetLimits(*limits);
        w->AddSpecimen(std::move(s));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        Select(*w, {0});
        w->BtnEdit_Action();
        return w;
    }

    std::vector<QPointer<WinCollection>> windows;
};

// Collection windows beside tool windows that exist once (Difference, Graph
// 2D, the Calculator ...): every window goes with the test, so a later test
// never meets the lists and sets this one left.
class CollectionAndToolWindowsTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        for (auto& w : windows)
            if (w)
                w->Session().SetModified(false);
        DeleteAllWindows();
        CollectionWindowTest::TearDown();
    }
};
