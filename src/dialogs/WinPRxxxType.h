#pragma once
// "Choose specimen type": asks what a measurement stored through a lens was
// taken of. Done leaves the answer in PRxxx::prtype (1 emissive monitor,
// 3 reflective, 4 transmissive) and hides the window, which is kept for the
// next question; the close box destroys it without an answer.
#include "ui/AppWindow.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class WinPRxxxType : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created (and opened from PRxxx::prtype) on first use.
    static WinPRxxxType* Instance();
    static WinPRxxxType* Existing();

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RdoReflective = nullptr;
    QRadioButton* RdoEmissiveMonitor = nullptr;
    QRadioButton* RdoTransmissive = nullptr;
    QPushButton* BtnDone = nullptr;

    virtual void Event_Open();
    virtual void BtnDone_Action();

    // Shows the window modally; true when Done answered, false when the
    // window was closed without an answer (it is then gone).
    static bool Ask();

private:
    WinPRxxxType();
    void CreateControls();

    bool answered_ = false;
};
