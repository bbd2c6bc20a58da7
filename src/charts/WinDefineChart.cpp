/*
 * Shows a small modal window with three radio buttons and opens the editor that matches the
 * choice. Instance creates the window on demand, the constructor builds the controls and connects
 * them, and Done, whether clicked or reached by Return, shows the editor and hides the chooser.
 * Cancel and the Close Window command close it instead.
 */
#include "charts/WinDefineChart.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "charts/WinDefineChartEmisMon.h"
#include "charts/WinDefineChartRefl.h"
#include "charts/WinDefineChartTrans.h"
#include "common/Platform.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

using namespace FormControls;

namespace {
SingleWindow<WinDefineChart> gWinDefineChartInstance;

// Raising and activating matter when the editor is already open behind other windows, where show
// alone would change nothing.
void ShowEditor(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

WinDefineChart* WinDefineChart::Instance() { return gWinDefineChartInstance.Instance([] { return new WinDefineChart; }); }

WinDefineChart::WinDefineChart() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinDefineChart"));
    // Closing deletes the object, so a pointer from Instance must not be kept across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Define Chart"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    SetContentSize(300, 180, false);
    SetBackgroundColor(QColor(203, 203, 203));

    QWidget* c = Content();
    const QPoint window(0, 0);
    GroupBox1 = Make<QGroupBox>(c, "GroupBox1", window, 10, 10, 280, 130);
    // Matches the corner of GroupBox1, whose children are placed with this origin.
    const QPoint g(10, 10);
    StaticText1 = MakeLabel(GroupBox1, "StaticText1", g, 20, 16, 200, 20, "Select the type of chart to create:");
    RdoEmissiveMonitor = Make<QRadioButton>(GroupBox1, "RdoEmissiveMonitor", g, 40, 46, 200, 20);
    RdoEmissiveMonitor->setText(QStringLiteral("Emissive-Monitor"));
    // One button starts checked, so Done has an editor to open even if the user picks nothing.
    RdoEmissiveMonitor->setChecked(true);
    RdoReflective = Make<QRadioButton>(GroupBox1, "RdoReflective", g, 40, 76, 200, 20);
    RdoReflective->setText(QStringLiteral("Reflective"));
    RdoTransmissive = Make<QRadioButton>(GroupBox1, "RdoTransmissive", g, 40, 106, 200, 20);
    RdoTransmissive->setText(QStringLiteral("Transmissive"));
    BtnCancel = Make<QPushButton>(c, "BtnCancel", window, 30, 150, 80, 20);
    BtnCancel->setText(QStringLiteral("Cancel"));
    BtnDone = Make<QPushButton>(c, "BtnDone", window, 186, 150, 80, 20);
    BtnDone->setText(QStringLiteral("Done"));
    BtnDone->setDefault(true);
    connect(BtnDone, &QPushButton::clicked, this, [this] { BtnDone_Action(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Action(); });
}

void WinDefineChart::BtnDone_Action()
{
    if (RdoEmissiveMonitor->isChecked())
        ShowEditor(WinDefineChartEmisMon::Instance());
    else if (RdoReflective->isChecked())
        ShowEditor(WinDefineChartRefl::Instance());
    else if (RdoTransmissive->isChecked())
        ShowEditor(WinDefineChartTrans::Instance());
    // The chooser is application modal and blocks input to the other windows while visible, so it
    // has to go for the editor to be usable. Hiding keeps the object and its choice, whereas close
    // would delete it.
    hide();
}

void WinDefineChart::BtnCancel_Action() { close(); }

bool WinDefineChart::_FileClose_Action()
{
    close();
    return true;
}

void WinDefineChart::keyPressEvent(QKeyEvent* event)
{
    // Done is the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        BtnDone_Action();
        // The event ends here, so the base class does not handle the same key press again.
        return;
    }
    // Other keys, and Return with a modifier, keep the behaviour of the base window.
    AppWindow::keyPressEvent(event);
}
