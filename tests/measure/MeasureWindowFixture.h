#pragma once
// Window tests of the reflective and transmissive measuring windows: a
// fixture that opens a recording reflective window and closes both again.
#include "RecordingRefl.h"
#include "testing/TestSerialPort.h"
#include "instruments/Spectrolino.h"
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
        Spectrolino::SerConLino.reset();
        AppWindowTest::TearDown();
    }

    // A Spectrolino at the end of its link that holds no reading, so Start
    // finds it ready.
    static void SpectrolinoHoldingNothing()
    {
        auto port = std::make_unique<TestSerialPort>();
        port->OnWrite = [](TestSerialPort& p, const std::string& bytes) {
            if (bytes == "; 7\r\n")
                p.Reply(": 18 0 0\r\n");
        };
        port->Open(0, 9600);
        Spectrolino::SerConLino = std::move(port);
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
