/*
 * Fixture that sets up the Lighting window beside real collection windows for tests of drops,
 * menus, copying and reports. A light gets in by activating the collection, dropping its index on
 * the source list and activating the Lighting window again, which is the path LightingWithF2
 * takes.
 */
#pragma once
// The Lighting window beside collection windows holding lights.
#include "LightSources.h"
#include "ui/MenuBar1.h"
#include "collection/ClipboardRecord.h"
#include "collection/WinCollectionFixture.h"
#include "graph/Graph2D.h"
#include "graph/GraphPainterQt.h"
#include "graph/GraphPainterRecording.h"
#include "graph/GraphPicture.h"
#include "collection/WinGraph2D.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/WinLighting.h"
#include "lighting/WinMetamerism.h"
#include "preferences/WinPreferences.h"
#include "support/Files.h"
#include "support/Pictures.h"
#include "ui/WindowRegistry.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>

class LightingWindowTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        // The window is reached through a shared instance, so it is deleted here to keep its
        // sources out of the next test.
        delete WinLighting::Existing();
        CollectionWindowTest::TearDown();
    }

    // A shown collection window in front holding F2, a reflective patch and LED-BH1.
    WinCollection* Collection()
    {
        WinCollection* w = NewWindow("Lights");
        w->show();
        windowRegistry().notifyActivated(w);
        // The order fixes the indices used in drops: 0 is F2, 1 the patch, 2 LED-BH1.
        w->AddSpecimen(LightFromIlluminant(8, "F2"));
        w->AddSpecimen(Measured("patch"));
        w->AddSpecimen(LightFromIlluminant(24, "LED-BH1"));
        return w;
    }

    static WinLighting* Lighting()
    {
        WinLighting* l = WinLighting::Instance();
        windowRegistry().notifyActivated(l);
        return l;
    }

    // The Lighting window in front, holding F2 dropped from a collection window.
    WinLighting* LightingWithF2()
    {
        WinCollection* c = Collection();
        WinLighting* l = Lighting();
        // The drop text holds only an index, so the collection it refers to is brought to the
        // front first.
        windowRegistry().notifyActivated(c);
        l->LstTestSrc_DropObject("0");
        windowRegistry().notifyActivated(l);
        return l;
    }

    // The item must exist in the menu model; tests call UpdateMenus first to bring its state up to
    // date.
    static bool Enabled(const char* item) { return MenuBar1::Instance().Model().FindItem(item)->Enabled; }

    std::filesystem::path Temp(const char* name) const { return temp / name; }

    TempFolder temp{"lighting"};
};
