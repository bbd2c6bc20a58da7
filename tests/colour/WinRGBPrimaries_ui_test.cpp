/*
 * Drives the custom RGB window as a user would: typing into its fields, leaving them and pressing
 * Done. A recording platform stands in for the real one, so beeps and message boxes become
 * counters and lists the tests can read. Closing the window only schedules its deletion, so tests
 * flush the deferred deletes themselves before checking whether it still exists. Accepted values
 * are run through the colour module to confirm that they describe the intended space.
 */
#include "colour/ColorModule.h"
#include "colour/WinRGBPrimaries.h"
#include "testing/RecordingPlatform.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class WinRGBPrimariesTest : public testing::Test {
protected:
    void SetUp() override { setPlatform(&rec); }
    // The order matters: the window is closed and its pending deletion carried out while the
    // recording platform is still installed. The window may already be gone, in which case the
    // pointer is null and there is nothing to close.
    void TearDown() override
    {
        if (WinRGBPrimaries* w = window.data())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPlatform(nullptr);
    }

    // Instance hands back the window that is already open, or a new one after the last was
    // deleted, so calling this twice does not give two windows.
    WinRGBPrimaries* Open()
    {
        window = WinRGBPrimaries::Instance();
        window->show();
        return window.data();
    }

    // Sends the event straight to the field, so the handler runs before this returns and the test
    // does not depend on the desktop granting real focus.
    static void LoseFocus(QWidget* field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &out);
    }

    // Values go in as red, green, blue and white x, y pairs followed by gamma, the order in which
    // Values() returns them. setText moves no focus, so typing this way does not set off the check
    // made on leaving a field.
    static void Type(WinRGBPrimaries* w, const char* const values[9])
    {
        QLineEdit* fields[] = {w->FldRx, w->FldRy, w->FldGx, w->FldGy, w->FldBx,
                               w->FldBy, w->FldWx, w->FldWy, w->FldGamma};
        for (int i = 0; i < 9; ++i)
            fields[i]->setText(QString::fromUtf8(values[i]));
    }

    RecordingPlatform rec;
    // Becomes null by itself when the window is destroyed, which is how the tests detect deletion.
    QPointer<WinRGBPrimaries> window;
};

TEST_F(WinRGBPrimariesTest, OneWindowWithTheInitialForm)
{
    WinRGBPrimaries* w = Open();
    EXPECT_EQ(WinRGBPrimaries::Instance(), w);
    EXPECT_EQ(w->windowTitle(), "Custom RGB");
    EXPECT_EQ(w->ContentWidth(), 200);
    EXPECT_EQ(w->ContentHeight(), 221);
    EXPECT_EQ(w->FldRx->text(), "0.0000");
    EXPECT_EQ(w->FldGamma->text(), "2.2");
    EXPECT_EQ(w->BtnDone->text(), "Done");
    EXPECT_FALSE(w->BtnDone->isDefault());
    EXPECT_EQ(w->FldRx->geometry(), QRect(75, 30, 45, 18));
    EXPECT_EQ(w->BtnDone->geometry(), QRect(60, 181, 80, 20));

    // Focus order: the primaries, Done, then the white and the gamma.
    auto nextStop = [](QWidget* from) {
        // The focus chain also holds widgets that Tab does not stop at, so these are skipped. The
        // chain is circular; coming back to the start ends the loop.
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextStop(w->FldRx), w->FldRy);
    EXPECT_EQ(nextStop(w->FldBy), w->BtnDone);
    EXPECT_EQ(nextStop(w->BtnDone), w->FldWx);
    EXPECT_EQ(nextStop(w->FldWy), w->FldGamma);

    // What was typed stays while the window is open; closing starts afresh.
    w->FldRx->setText("0.64");
    EXPECT_EQ(WinRGBPrimaries::Instance()->FldRx->text(), "0.64");
    w->close();
    // No event loop runs here, so the deletion requested by close() has to be delivered by hand.
    // Until then Instance could not be expected to start afresh.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Open()->FldRx->text(), "0.0000");
}

TEST_F(WinRGBPrimariesTest, LeavingAFieldBeepsForAZeroChromaticityOrANonPositiveGamma)
{
    WinRGBPrimaries* w = Open();
    // The untouched form: each of the eight chromaticity fields beeps, the gamma does not.
    for (QLineEdit* f : {w->FldRx, w->FldRy, w->FldGx, w->FldGy, w->FldBx, w->FldBy, w->FldWx, w->FldWy,
                         w->FldGamma})
        LoseFocus(f);
    // Nine fields are left but eight hold 0.0000; the gamma starts at 2.2 and stays silent.
    EXPECT_EQ(rec.Beeps, 8);

    struct Case {
        QLineEdit* field;
        const char* text;
        bool beeps;
    };
    // A chromaticity beeps only for zero, and text that is no number counts as zero; -0.1 and 1.5
    // pass quietly. Gamma must be above zero, so -2.2 beeps as well.
    const Case cases[] = {
        {w->FldWx, "0.3127", false}, {w->FldWx, "0", true},     {w->FldWx, "0.0", true},
        {w->FldWx, "abc", true},     {w->FldWx, "", true},      {w->FldWx, "-0.1", false},
        {w->FldWx, "1.5", false},    {w->FldGamma, "2.2", false}, {w->FldGamma, "0.5", false},
        {w->FldGamma, "10", false},  {w->FldGamma, "0", true},  {w->FldGamma, "-2.2", true},
        {w->FldGamma, "abc", true},  {w->FldGamma, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The counter is cleared for each case, so one case's beep cannot be taken for the next
        // one's.
        rec.Beeps = 0;
        c.field->setText(QString::fromUtf8(c.text));
        LoseFocus(c.field);
        EXPECT_EQ(rec.Beeps, c.beeps ? 1 : 0);
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.text)); // the text stays as typed
    }
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(WinRGBPrimariesTest, DoneHandsOverTheTypedSpaceAndCloses)
{
    WinRGBPrimaries* w = Open();
    const char* const srgb[9] = {"0.64", "0.33", "0.3", "0.6", "0.15", "0.06", "0.3127", "0.329", "2.4"};
    Type(w, srgb);

    int accepted = 0;
    std::array<double, 9> got{};
    // The values are read inside the handler, while the window certainly exists. click() runs the
    // handler before returning, so the results can be checked straight after it.
    QObject::connect(w, &WinRGBPrimaries::CustomSpaceAccepted, [&] {
        ++accepted;
        got = w->Values();
    });
    w->BtnDone->click();
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(rec.Messages.empty());

    // The handed-over values build the same matrix as the named space.
    Array2D<double> custom(3, 3), named(3, 3);
    double g1, g2;
    ColorModule::CreateXYZtoRGBMatrix("Custom", got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7],
                                      got[8], custom, g1);
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, named, g2);
    // Exact equality holds because the typed decimals parse to the same doubles as the named
    // space's constants.
    EXPECT_EQ(custom, named);
    EXPECT_EQ(g1, g2);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(WinRGBPrimariesTest, DoneRefusesValuesThatMakeNoSpace)
{
    struct Case {
        const char* what;
        const char* values[9];
    };
    const Case cases[] = {
        {"untouched form", {"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "2.2"}},
        {"white y of 0", {"0.64", "0.33", "0.3", "0.6", "0.15", "0.06", "0.3127", "0", "2.2"}},
        {"collinear primaries", {"0.1", "0.1", "0.2", "0.2", "0.3", "0.3", "0.3127", "0.329", "2.2"}},
        {"gamma of 0", {"0.64", "0.33", "0.3", "0.6", "0.15", "0.06", "0.3127", "0.329", "0"}},
    };
    WinRGBPrimaries* w = Open();
    int accepted = 0;
    QObject::connect(w, &WinRGBPrimaries::CustomSpaceAccepted, [&] { ++accepted; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded messages pile up, so they are cleared to let each case expect exactly one.
        rec.Messages.clear();
        Type(w, c.values);
        w->BtnDone->click();
        // Fatal, because the next checks read Messages[0].
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Kind, "MsgBox");
        EXPECT_NE(rec.Messages[0].Text.find("cannot make a custom RGB space"), std::string::npos);
        EXPECT_EQ(w->FldGamma->text(), QString::fromUtf8(c.values[8])); // nothing typed is lost
    }
    EXPECT_EQ(accepted, 0);
    // Carries out any deletion that a refused Done might have scheduled; only then does a live
    // pointer prove that the window stayed open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.isNull());
}

} // namespace
