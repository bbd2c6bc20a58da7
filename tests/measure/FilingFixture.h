#pragma once
// Window tests that file measured specimens: a front collection window on
// demand, and every collection, Lighting and Difference window they opened
// closed again afterwards.
#include "collection/WinCollectionFixture.h"
#include "difference/WinDifference.h"
#include "lighting/WinLighting.h"
#include "support/VisibleCollections.h"

class FilingTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        delete WinLighting::Existing();
        delete WinDifference::Existing();
        CloseCollectionsUnsaved();
        CollectionWindowTest::TearDown();
    }

    // A shown collection window in front.
    WinCollection* Front()
    {
        WinCollection* w = NewWindow("Measured");
        w->show();
        windowRegistry().notifyActivated(w);
        return w;
    }

    // The specimen of a list row.
    static std::shared_ptr<Specimen> Row(WinCollection& c, int row)
    {
        return c.Session().SpecimenAt(c.RowSpecIndex(row));
    }
};
