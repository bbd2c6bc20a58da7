#pragma once
// The collection window fixture of the window's own tests: fresh running
// settings, a recording platform, and a window whose document writer answers as scripted.
#include "ui/MenuBar1.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "colour/ColorTables.h"
#include "testing/RecordingPlatform.h"
#include "graph/ColorSelector.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

// A collection window whose document writer answers as scripted.
class ScriptedSaveWindow : public WinCollection {
public:
    enum class Outcome { Saved, Failed, Throws, RunsOutOfMemory };
    Outcome Result = Outcome::Saved;
    int Saves = 0;
    QString SavedTo;
    bool SaveCollectionV5() override
    {
        ++Saves;
        SavedTo = CollectionFile();
        if (Result == Outcome::Throws)
            throw std::runtime_error("** Error ** The disk is full.");
        if (Result == Outcome::RunsOutOfMemory)
            throw std::bad_alloc();
        if (Result == Outcome::Failed)
            return false;
        ResetListModified();
        return true;
    }
};

class WinCollectionTest : public AppWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WinCollection*>(w)) {
                if (auto* c = qobject_cast<WinCollection*>(w)) {
                    c->Session().SetModified(false);
                    c->close();
                }
            }
        AppWindowTest::TearDown();
    }

    // Shows each page of the properties panel once, the first last: the
    // pages past the first are made when first shown.
    static void ShowEveryPage(WinCollection& w)
    {
        for (QToolButton* page : {w.BvlGraph, w.BvlList, w.BvlTranspose, w.BvlChromaticity})
            page->click();
    }

    // A reflective specimen measured from 380 to 730 nm in 10 nm steps.
    static std::shared_ptr<Specimen> NamedSpecimen(const std::string& id)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = id;
        s->Type = 3;
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        s->NumData = 36;
        for (int i = 0; i < 36; ++i)
            s->DataOriginal[static_cast<std::size_t>(i)] = 0.2 + 0.01 * i;
        return s;
    }

    static bool HasWindowMenuEntry(const QWidget* w)
    {
        for (const auto& e : MenuBar1::Instance().WindowMenuItems())
            if (e->IsWindow(w))
                return true;
        return false;
    }

    static void AddEntry(QWidget* w)
    {
        MenuBar1::Instance().AppendWindowMenuItem(std::make_unique<WindowMenuItem>(w));
    }

    // A window read from a file, with one specimen added since, whose saves end as `result`.
    QPointer<ScriptedSaveWindow> ChangedWindow(ScriptedSaveWindow::Outcome result)
    {
        QPointer<ScriptedSaveWindow> w = new ScriptedSaveWindow;
        AddEntry(w);
        w->Session().SetFile(OpenedFrom());
        w->AddSpecimen(NamedSpecimen("A"));
        w->Result = result;
        return w;
    }

    // The names a window was read from and a save dialog answers, in a folder
    // of the test's own; the scripted saves write nothing there.
    TempFolder files{"collection_save"};
    std::string OpenedFrom() const { return (files / "opened-from.vantorel").string(); }
    std::string Chosen() const { return (files / "chosen.vantorel").string(); }

    // The place of a control in the window's content area.
    static QRect Place(WinCollection& w, QWidget* control)
    {
        return QRect(control->mapTo(w.Content(), QPoint(0, 0)), control->size());
    }

    static QStringList Rows(const QComboBox* p)
    {
        QStringList rows;
        for (int i = 0; i < p->count(); ++i)
            rows << p->itemText(i);
        return rows;
    }
};
