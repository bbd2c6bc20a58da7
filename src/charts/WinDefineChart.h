#pragma once
// The "Define Chart" chooser: asks which type of chart to define and shows
// that type's editor.
#include "ui/AppWindow.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class WinDefineChart : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinDefineChart* Instance();

    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QRadioButton* RdoEmissiveMonitor = nullptr;
    QRadioButton* RdoReflective = nullptr;
    QRadioButton* RdoTransmissive = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnDone = nullptr;

    void BtnDone_Action();
    void BtnCancel_Action();

    // Close Window: this window, not the collection behind it.
    Q_INVOKABLE bool _FileClose_Action();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WinDefineChart();
};
