#include "collection/WinCollection.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/WinStart.h"
#include "specimen/Specimen.h"

#include <QCloseEvent>

WinCollection::WinCollection()
{
    setObjectName(QStringLiteral("WinCollection"));
    setWindowTitle(QStringLiteral("Untitled"));
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, QColor(200, 200, 200));
    Content()->setPalette(pal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(1020, 760);
    SetContentSize(1020, 760, true);
    Event_Open();
    show();
}

WinCollection::~WinCollection()
{
    // A window destroyed without closing must not leave its entry behind.
    MenuBar1& bar = MenuBar1::Instance();
    for (const auto& entry : bar.WindowMenuItems()) {
        if (entry->IsWindow(this)) {
            bar.RemoveWindowMenuItem(entry.get());
            break;
        }
    }
}

void WinCollection::Event_Open()
{
    if (WinStart* start = WinStart::Existing(); start && start->isVisible())
        start->close();
}

void WinCollection::AddSpecimen(std::shared_ptr<Specimen> s)
{
    if (!s)
        return;
    spec.push_back(std::move(s));
    gnspec = static_cast<int64_t>(spec.size());
    ListModified = true;
}

void WinCollection::DeselectAll() {}

void WinCollection::OpenCollection() {}

QString WinCollection::ProcessCopyString() { return QString(); }

void WinCollection::ProcessPasteString(const QString&) {}

void WinCollection::ProcessPasteStringCustIllumRef(const QString&) {}

void WinCollection::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (App* a = app())
        a->CloseThisWindow(this);
}
