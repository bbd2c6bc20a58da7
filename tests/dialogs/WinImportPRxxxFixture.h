/*
 * Sets up the import window with a simulated instrument behind its serial port and a callback in
 * place of the type chooser's modal loop. A test prepares the simulator and `answer`, then goes
 * through Connected(), Select() and a click on Import, and finds the resulting collections with
 * Titled(). The connection and the accessory names are static, so they are cleared between tests.
 */
#pragma once
// The PRxxx import window against a simulated Photo Research instrument.
#include "collection/WinCollection.h"
#include "dialogs/WinImportPRxxx.h"
#include "dialogs/WinPRxxxType.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialSim.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/VisibleCollections.h"
#include "ui/ModalWindow.h"
#include "ui/WindowRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <functional>

class WinImportPRxxxTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        rec.SerialPorts = {"ttyS0", "ttyUSB0"};
        PRxxx::SerConPR.reset();
        port = AttachSimulator(rec, sim);
        application->RelSpecimen = std::make_shared<Specimen>();
        application->RelSpecimen->Id1 = "light box";
        application->RelSpecDefined = true;
        // Without an `answer` the chooser ends at once with no choice made. With one, the modal
        // widget must be a WinPRxxxType, as the cast is dereferenced.
        SetModalStandIn([this](QWidget* w) {
            ++chooserShown;
            if (answer)
                answer(*qobject_cast<WinPRxxxType*>(w));
        });
    }
    void TearDown() override
    {
        // First, because `answer` may still refer to locals of the test body, which has ended by
        // now.
        SetModalStandIn({});
        for (QWidget* w : {static_cast<QWidget*>(WinImportPRxxx::Existing()), static_cast<QWidget*>(WinPRxxxType::Existing())})
            if (w)
                w->close();
        CloseCollectionsUnsaved();
        // After the windows: closing a connected import window still writes to the instrument.
        PRxxx::SerConPR.reset();
        PRxxx::praccname.clear();
        AppWindowTest::TearDown();
    }
    static std::vector<WinCollection*> Collections() { return VisibleCollections(); }
    static WinCollection* Titled(const QString& title)
    {
        for (WinCollection* w : Collections())
            if (WindowName(w) == title)
                return w;
        return nullptr;
    }
    WinImportPRxxx* Connected()
    {
        WinImportPRxxx* w = WinImportPRxxx::Instance();
        // The port comes before the click, which does nothing on a disabled button.
        w->PopPort->setCurrentIndex(0);
        w->BtnConnect->click();
        return w;
    }
    static void Select(WinImportPRxxx* w, std::vector<int> rows)
    {
        // The rows below are added to the selection, so an empty list leaves nothing selected.
        w->LstDirectory->clearSelection();
        for (int r : rows)
            w->LstDirectory->selectionModel()->select(w->LstDirectory->model()->index(r, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Answers the chooser with a type by Done.
    void AnswerWith(QRadioButton* WinPRxxxType::*choice)
    {
        // The member pointer is resolved on whichever chooser is shown, so one answer serves
        // several files.
        answer = [choice](WinPRxxxType& t) {
            (t.*choice)->setChecked(true);
            t.BtnDone_Action();
        };
    }

    InstrumentSimulator sim{InstrumentSimulator::Kind::PhotoResearch};
    TestSerialPort* port = nullptr;
    std::function<void(WinPRxxxType&)> answer;
    int chooserShown = 0;
};
