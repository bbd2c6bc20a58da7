#pragma once
// The Export dialog of collection windows with real specimens.
#include "collection/ExportChecks.h"
#include "collection/FileFormats.h"
#include "collection/WinExport.h"
#include "formats/ChartFileExports.h"
#include "formats/TextExchangeExport.h"
#include "support/Files.h"
#include "WinCollectionFixture.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

class ExportDialogTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        delete WinExport::Existing();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CollectionWindowTest::TearDown();
    }

    // File > Export... in `w`, made the front window first.
    static WinExport* Open(WinCollection* w)
    {
        windowRegistry().notifyActivated(w);
        w->_FileExport_Action();
        return WinExport::Existing();
    }

    static void Choose(WinExport* d, const char* format)
    {
        d->PopFileFormat->setCurrentIndex(d->PopFileFormat->findText(QString::fromUtf8(format)));
    }

    // Reflective a, b, transmissive t, emissive light e (rows in that order).
    WinCollection* Mixed()
    {
        WinCollection* w = NewWindow("Mixed");
        for (auto [id, type] : {std::pair{"a", 3}, {"b", 3}, {"t", 4}, {"e", 0}}) {
            auto s = Measured(id, type, 0.3 + 0.1 * type);
            s->AcquireDate = "2026-12-01 10:00:00";
            w->AddSpecimen(s);
        }
        return w;
    }

    // The names of the data check boxes that are not hidden by their own flag.
    static std::vector<std::string> ShownBoxes(const WinExport& d)
    {
        std::vector<std::string> out;
        for (QCheckBox* b : d.GrpDataToExport->findChildren<QCheckBox*>())
            if (!b->isHidden())
                out.push_back(b->objectName().toStdString());
        return out;
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    TempFolder temp{"exportdlg"};
    fs::path dir = temp.Path();
};
