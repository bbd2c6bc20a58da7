/*
 * Gives the text exchange tests a window filled with three specimens, export options for spectra,
 * and a temporary folder to write in. Teardown gathers the collection windows still open into the
 * base fixture's list before the base teardown runs.
 */
#pragma once
// Collection windows exported to and imported from version-3 text exchange files.
#include "collection/CollectionLabels.h"
#include "collection/WinCollectionFixture.h"
#include "formats/Vantorel3Text.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

class TextExchangeTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
    }

    void TearDown() override
    {
        // Windows a test opened without listing them are added here, with their modified mark
        // cleared first. The pointer comparison keeps one already listed from being entered twice.
        for (QWidget* w : AllApplicationWindows())
            if (auto* c = qobject_cast<WinCollection*>(w)) {
                c->Session().SetModified(false);
                if (std::none_of(windows.begin(), windows.end(), [c](const auto& p) { return p == c; }))
                    windows.emplace_back(c);
            }
        CollectionWindowTest::TearDown();
    }

    WinCollection* Filled()
    {
        WinCollection* w = NewWindow("Chart");
        for (const char* id : {"a", "b", "c"})
            w->AddSpecimen(Measured(id));
        // The collection's note, as a read document shows it.
        w->Session().SetDescription("Press \"proof\"");
        w->FldDescription->setPlainText("Press \"proof\"");
        return w;
    }

    static Vantorel3::ExportOptions SpectrumOnly(bool all)
    {
        Vantorel3::ExportOptions o;
        o.RdoAll = all;
        o.ChkSpectrum = true;
        return o;
    }

    TempFolder temp{"v3"};
    // Initialised from temp, so temp must stay declared above it.
    fs::path dir = temp.Path();
};
