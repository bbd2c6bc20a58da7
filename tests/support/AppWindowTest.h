#pragma once
// Window tests: the colour tables filled, a recording platform in place of the
// desktop and, for each test, fresh running settings with what else the
// application gives its windows, without the application itself. A derived
// fixture closes its own windows in TearDown before calling this one's.
#include "testing/RecordingPlatform.h"
#include "support/Tables.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class AppWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillTables(); }

    void SetUp() override
    {
        setPlatform(&rec);
        application = std::make_unique<TestApplication>();
    }

    // Windows closed with deleteLater go before the settings they refer to.
    void TearDown() override
    {
        ReleaseModifiers();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application.reset();
        setPlatform(nullptr);
    }

    // Qt keeps the modifiers of the last key event sent as the ones held: a
    // test that ends on Shift+key would make the next test's clicks extend
    // the selection. A key press with none lets it go.
    static void ReleaseModifiers()
    {
        QWidget target;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
    }

    RecordingPlatform rec;
    std::unique_ptr<TestApplication> application;
};
