/*
 * Puts up a small centred window with three ways to begin, opening a saved collection, measuring
 * specimens or measuring a chart, and a Cancel button. Instance() and Existing() reach the same
 * window through gWinStart. The handlers pass the work to the App object and WinTools. None but
 * Cancel closes the window itself: the notice set in Instance() does that when a collection window
 * opens.
 */
#include "app/WinStart.h"

#include "app/App.h"
#include "app/WinTools.h"
#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "ui/FileTypes.h"
#include "ui/SingleWindow.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {
SingleWindow<WinStart> gWinStart;

// The button belongs to its parent, which deletes it, so callers keep a plain pointer.
QPushButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, width, height);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
} // namespace

WinStart* WinStart::Instance()
{
    return gWinStart.Instance([] { return new WinStart; }, [](WinStart& w) {
        // A collection window that opens closes the start window.
        SetCollectionOpenedNotice([] {
            // The window is looked up when the notice comes, not captured, so a start window that
            // was never made or is hidden is passed over.
            if (WinStart* start = Existing(); start && start->isVisible())
                start->close();
        });
        w.show();
    });
}

WinStart* WinStart::Existing() { return gWinStart.Existing(); }

WinStart::WinStart() : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WinStart"));
    setWindowTitle(QString::fromUtf8("Vantorel\u2122 6"));
    SetContentSize(260, 280, false);

    BvlOpenExisting = MakeButton(Content(), QStringLiteral("Open an Existing Collection..."), 20, 20, 220, 22);
    BvlMeasSpecimens = MakeButton(Content(), QStringLiteral("Measure Specimens"), 20, 80, 220, 22);
    BvlMeasChart = MakeButton(Content(), QStringLiteral("Measure Chart"), 20, 140, 220, 22);
    BtnCancel = MakeButton(Content(), QStringLiteral("Cancel"), 90, 240, 80, 20);
    for (QPushButton* bevel : {BvlOpenExisting, BvlMeasSpecimens, BvlMeasChart})
        bevel->setFocusPolicy(Qt::NoFocus);

    connect(BvlOpenExisting, &QPushButton::clicked, this, &WinStart::BvlOpenExisting_Action);
    connect(BvlMeasSpecimens, &QPushButton::clicked, this, &WinStart::BvlMeasSpecimens_Action);
    connect(BvlMeasChart, &QPushButton::clicked, this, &WinStart::BvlMeasChart_Action);
    connect(BtnCancel, &QPushButton::clicked, this, &WinStart::BtnCancel_Action);
    Event_Open();
}

// Centres the window, so it must run after SetContentSize() has given it a size. With 1921 pixels
// available and a window 260 wide, the left edge is 830.5, cut to 830. Without a primary screen
// the position stays as it was.
void WinStart::Event_Open()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(static_cast<int>((area.width() - width()) / 2.0), static_cast<int>((area.height() - height()) / 2.0));
    }
}

void WinStart::BvlOpenExisting_Action()
{
    const std::string chosen =
        platform().OpenFileDialog(std::string(), FileTypeRegistry::DialogTypes(DocumentOpenFilter));
    if (chosen.empty())
        return;
    const QString file = QString::fromStdString(chosen);
    const QString name = App::RemoveExtension(file);
    // Only another collection window can hold the same document; a tool
    // window that happens to bear the name does not.
    for (QWidget* w : App::AllWindows()) {
        if (qobject_cast<WinCollection*>(w) && WindowName(w).compare(name, Qt::CaseInsensitive) == 0) {
            platform().MsgBox("This spectral file is already open.");
            return;
        }
    }
    // Only a file that did open is reported as used, under the path as the dialog gave it.
    if (app()->OpenDocumentInNewWindow(file, name))
        platform().FileUsed(chosen);
}

void WinStart::BvlMeasSpecimens_Action()
{
    // Makes a new collection window every time, where the button in the Tools palette reuses a
    // front document window.
    app()->NewCollectionWindow();
    WinTools::ShowMeasuringWindows(false);
}

void WinStart::BvlMeasChart_Action()
{
    app()->NewCollectionWindow();
    WinTools::ShowMeasuringWindows(true);
}

void WinStart::BtnCancel_Action() { close(); }
