#pragma once
// Window tests of the reflective and transmissive measuring windows: a
// fixture that opens a recording reflective window and closes both again.
#include "RecordingRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "support/AppWindowTest.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

class MeasureWindowTest : public AppWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(WinMeasSpecRefl::Existing()),
                           static_cast<QWidget*>(WinMeasSpecTrans::Existing())})
            if (w)
                w->close();
        AppWindowTest::TearDown();
    }

    // A recording reflective window opened for the instrument in the application state.
    RecordingRefl* OpenRefl()
    {
        auto* w = new RecordingRefl;
        w->Event_Open();
        return w;
    }

    static void Click(QPushButton* b) { b->click(); }
};
