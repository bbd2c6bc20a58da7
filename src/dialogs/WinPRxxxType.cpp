/*
 * Runs a small modal question whose answer is kept in the shared PRxxx::prtype. Ask takes the
 * single window from Instance, clears answered_ and shows it; BtnDone_Action stores the chosen
 * type, sets answered_ and hides the window, and Ask then reads the flag back. Event_Open goes the
 * other way, turning the stored type into the checked radio button.
 */
#include "dialogs/WinPRxxxType.h"

#include "instruments/PRxxx.h"
#include "ui/FormControls.h"
#include "ui/ModalWindow.h"
#include "ui/SingleWindow.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {
SingleWindow<WinPRxxxType> gWinPRxxxTypeInstance;
}

WinPRxxxType* WinPRxxxType::Instance()
{
    return gWinPRxxxTypeInstance.Instance([] { return new WinPRxxxType; }, [](WinPRxxxType& w) { w.Event_Open(); });
}

WinPRxxxType* WinPRxxxType::Existing() { return gWinPRxxxTypeInstance.Existing(); }

WinPRxxxType::WinPRxxxType()
    : AppWindow(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                    Qt::CustomizeWindowHint,
                false)
{
    setObjectName(QStringLiteral("WinPRxxxType"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Choose specimen type"));
    SetContentSize(280, 170, false);
    SetBackgroundColor(Qt::white);
    CreateControls();
}

void WinPRxxxType::CreateControls()
{
    using FormControls::Make;
    QWidget* c = Content();
    const QPoint window(0, 0);
    const QPoint group(10, 8);
    GroupBox1 = Make<QGroupBox>(c, "GroupBox1", window, 10, 8, 260, 120);
    GroupBox1->setTitle(QStringLiteral("Specimen type"));
    auto radio = [this, group](const char* name, int top, const char* caption) {
        auto* r = Make<QRadioButton>(GroupBox1, name, group, 30, top, 120, 20);
        r->setText(QString::fromUtf8(caption));
        return r;
    };
    // Created in their tab order; on screen Emissive-monitor stands first.
    RdoReflective = radio("RdoReflective", 64, "Reflective");
    RdoEmissiveMonitor = radio("RdoEmissiveMonitor", 34, "Emissive-monitor");
    RdoTransmissive = radio("RdoTransmissive", 94, "Transmissive");
    // This choice stands when Event_Open finds a prtype other than 1, 3 or 4.
    RdoEmissiveMonitor->setChecked(true);
    BtnDone = Make<QPushButton>(c, "BtnDone", window, 100, 140, 80, 20);
    BtnDone->setText(QStringLiteral("Done"));
    // Return and Escape do not answer: only a click on Done does.
    BtnDone->setAutoDefault(false);
    BtnDone->setDefault(false);
    connect(BtnDone, &QPushButton::clicked, this, [this] { BtnDone_Action(); });
}

void WinPRxxxType::Event_Open()
{
    switch (PRxxx::prtype) {
    case 1: RdoEmissiveMonitor->setChecked(true); break;
    case 3: RdoReflective->setChecked(true); break;
    case 4: RdoTransmissive->setChecked(true); break;
    default: break;
    }
}

void WinPRxxxType::BtnDone_Action()
{
    // The final else takes Transmissive without testing it, so a fourth radio button would need
    // its own branch here and its own case in Event_Open.
    if (RdoEmissiveMonitor->isChecked())
        PRxxx::prtype = 1;
    else if (RdoReflective->isChecked())
        PRxxx::prtype = 3;
    else
        PRxxx::prtype = 4;
    answered_ = true;
    hide();
}

bool WinPRxxxType::Ask()
{
    QPointer<WinPRxxxType> w = Instance();
    // The window is reused, so a Done from an earlier question would otherwise still count as the
    // answer to this one.
    w->answered_ = false;
    ShowModal(w);
    // WA_DeleteOnClose can destroy the window while it is shown; the QPointer then reads null and
    // must be tested before any member is touched.
    return w && w->answered_ && !w->isVisible();
}
