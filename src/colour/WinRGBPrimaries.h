#pragma once
// The "Custom RGB" window: the chromaticities of a custom RGB space's primaries and
// white point, and its gamma. Done hands the values to whoever opened the window
// (through CustomSpaceAccepted) once they make a usable space.
#include "ui/AppWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QFrame;
class QPushButton;

class WinRGBPrimaries : public AppWindow {
    Q_OBJECT
public:
    // The open window, or a new one with the initial texts (not yet shown).
    static WinRGBPrimaries* Instance();

    QLabel* StaticText7 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLineEdit* FldRx = nullptr;
    QLineEdit* FldRy = nullptr;
    QLabel* StaticText4 = nullptr;
    QLineEdit* FldGx = nullptr;
    QLineEdit* FldGy = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* FldBx = nullptr;
    QLineEdit* FldBy = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* FldWx = nullptr;
    QLineEdit* FldWy = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* FldGamma = nullptr;
    QPushButton* BtnDone = nullptr;

    // The nine values read from the fields, in the order red x, red y, green x,
    // green y, blue x, blue y, white x, white y, gamma: arguments 2 to 10 of
    // ColorModule::CreateXYZtoRGBMatrix for "Custom".
    std::array<double, 9> Values() const;

    void FldRx_LostFocus();
    void FldRy_LostFocus();
    void FldGx_LostFocus();
    void FldGy_LostFocus();
    void FldBx_LostFocus();
    void FldBy_LostFocus();
    void FldWx_LostFocus();
    void FldWy_LostFocus();
    void FldGamma_LostFocus();
    // Checks the values; a usable space is announced and the window closes,
    // anything else is explained and the window stays open as typed.
    void BtnDone_Action();

signals:
    // The values (see Values()) make a usable custom RGB space.
    void CustomSpaceAccepted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinRGBPrimaries();
    void checkChromaticity(QLineEdit* field);
};
