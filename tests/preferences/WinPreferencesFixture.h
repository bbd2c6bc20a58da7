#pragma once
// The Preferences window fixture: fresh running settings over a recording platform,
// the window opened and closed as the user does.
#include "support/TestApplication.h"
#include "settings/Preferences.h"
#include "colour/RgbSpaces.h"
#include "testing/RecordingPlatform.h"
#include "preferences/PreferencesForm.h"
#include "preferences/WinPreferences.h"
#include "specimen/Specimen.h"
#include "support/Files.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

class WinPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        application = std::make_unique<TestApplication>();
        application->SetStartUpValues();
        fs::remove(Preferences::Location());
    }
    void TearDown() override
    {
        if (WinPreferences* w = WinPreferences::Existing())
            delete w;
        application.reset();
        setPlatform(nullptr);
    }
    WinPreferences* Open() { return WinPreferences::Instance(); }
    static void Close(WinPreferences* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Types `text` into the named field and takes the focus away from it.
    static QLineEdit* Leave(WinPreferences* w, const char* name, const char* text)
    {
        auto* f = w->Content()->findChild<QLineEdit*>(name);
        EXPECT_NE(f, nullptr) << name;
        if (!f)
            return nullptr;
        f->setText(text);
        f->setModified(true); // as typing does
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(f, &out);
        return f;
    }
    // The settings as the next start-up reads them from the file.
    static AppState Reread()
    {
        AppState s;
        s.SetStartUpValues();
        EXPECT_TRUE(Preferences::Read(Preferences::Location(), s));
        return s;
    }

    RecordingPlatform rec;
    std::unique_ptr<TestApplication> application;
};
