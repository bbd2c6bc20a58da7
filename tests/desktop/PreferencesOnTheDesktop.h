#pragma once
// The application's own executable on the desktop, as ApplicationOnTheDesktop
// runs it, with the steps that change a preference in its Preferences window
// and read what its preferences file holds.
#include "ApplicationOnTheDesktop.h"

#include "preferences/WinPreferences.h"
#include "settings/Preferences.h"
#include "support/Files.h"

#include <QToolButton>

#include <X11/keysym.h>

#include <filesystem>
#include <string>

namespace desktop {

class PreferencesOnTheDesktop : public ApplicationOnTheDesktop {
protected:
    void TearDown() override
    {
        Stop();
        delete WinPreferences::Existing();
        ApplicationOnTheDesktop::TearDown();
    }

    std::filesystem::path PreferencesFile() const { return home / ".config" / Preferences::FileName; }
    bool FileHoldsTheThreshold() const
    {
        std::error_code ec;
        return std::filesystem::exists(PreferencesFile(), ec) &&
               Slurp(PreferencesFile()).find("LIGHT_THRESHOLD\t7.000000E-2\n") != std::string::npos;
    }
    std::string FileText() const
    {
        std::error_code ec;
        return std::filesystem::exists(PreferencesFile(), ec) ? Slurp(PreferencesFile()) : std::string("(no file)");
    }

    // A Preferences window of this process, where the application's shows
    // its controls: the two are made by the same code.
    WinPreferences* PreferencesTwin()
    {
        WinPreferences* twin = WinPreferences::Instance();
        LayOut(twin);
        twin->SegmentedControl1_Action(4); // Miscellaneous
        return twin;
    }
    QPoint MiscellaneousSegment(WinPreferences* twin)
    {
        for (QToolButton* segment : twin->SegmentedControl1()->findChildren<QToolButton*>())
            if (segment->text() == "Miscellaneous")
                return InWindow(segment);
        ADD_FAILURE() << "no Miscellaneous segment";
        return {};
    }

    // In the active Preferences window: Miscellaneous, the light Threshold
    // field set to 0.07, Tab.
    // Each step once the application's window thread is idle.
    void TypeTheThreshold(const ShownWindow& preferences)
    {
        WinPreferences* twin = PreferencesTwin();
        ASSERT_TRUE(WindowThreadIdle());
        input.Click(preferences.At(MiscellaneousSegment(twin)));
        ASSERT_TRUE(WindowThreadIdle());
        input.Click(preferences.At(InWindow(twin->FldLightThreshold())));
        input.Key(XK_Home);
        input.Key(XK_End, {XK_Shift_L});
        input.Type("0.07");
        ASSERT_TRUE(WindowThreadIdle());
        input.Key(XK_Tab);
        ASSERT_TRUE(WindowThreadIdle());
    }
};

} // namespace desktop
