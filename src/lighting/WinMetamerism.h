#pragma once
// The "Metamerism and Color Inconstancy" window: a form whose controls keep
// what the user does to them and compute nothing.
#include "ui/AppWindow.h"

class ColorPatch;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class WinMetamerism : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMetamerism* Instance();

    QGroupBox* GroupBox4 = nullptr;
    QTableWidget* Listbox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QTableWidget* Listbox4 = nullptr;
    QPushButton* BtnClearObsSpec1 = nullptr;
    QPushButton* BtnClearObsSpec11 = nullptr;
    ColorPatch* ColorPatch1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QComboBox* PopMI = nullptr;
    QLabel* StaticText281 = nullptr;
    QComboBox* PopObserver = nullptr;
    QLabel* StaticText2811 = nullptr;
    QLabel* StaticText2812 = nullptr;
    QLineEdit* TextField1 = nullptr;
    QLabel* StaticText28121 = nullptr;
    QLineEdit* TextField2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QTableWidget* Listbox2 = nullptr;
    QTableWidget* Listbox3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* BtnCalcObs1 = nullptr;

    // The two pop-ups' change handlers: nothing follows from a choice.
    void PopMI_Change() {}
    void PopObserver_Change() {}

private:
    WinMetamerism();
    void Layout();
    void CreateControls();
};
