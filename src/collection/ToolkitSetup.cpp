/*
 * Installs callbacks and registrations in the lower layers, so that they can reach
 * collection-level objects at the moment of use without including their headers.
 */
#include "collection/ToolkitSetup.h"

#include "settings/AppMonitor.h"
#include "ui/MenuBar1.h"
#include "collection/CollectionWidgets.h"
#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "graph/ColorPatch.h"
#include "graph/Graph2D.h"
#include "graph/GraphForms.h"
#include "ui/AppWindow.h"
#include "ui/ItemViewActivation.h"
#include "ui/LineEdit.h"

#include <QCoreApplication>
#include <QMenuBar>

void ConnectToolkit()
{
    AppWindow::SetMenuBarMaker([](QWidget* window) { return MenuBar1::Instance().CreateMenuBar(window); });
    // The pointer leads into the front window's own member, so each call looks the window up anew;
    // null means no collection window is in front.
    Graph2D::SetPrintSettingsSource([]() -> std::string* {
        WinCollection* front = FrontCollection();
        return front ? &front->PrintSettings : nullptr;
    });
    ColorPatch::SetMonitorProfile([]() -> const MonitorProfile* { return appMonitorProfile(); });
    FormControls::RegisterGraphKinds();
    CollectionWidgets::RegisterFormKinds();
    LineEdit::UseForCellEditors();
    if (QCoreApplication* application = QCoreApplication::instance())
        QuietItemViewActivation(*application);
}
