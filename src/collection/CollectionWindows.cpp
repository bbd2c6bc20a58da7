#include "collection/CollectionWindows.h"

#include "collection/CollectionDocument.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "graph/GraphPainterQt.h"
#include "ui/AppWindow.h"
#include "ui/FormControls.h"
#include "ui/IdleWarmUp.h"
#include "ui/MenuBar1.h"
#include "ui/Pictures.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <memory>

namespace {

CollectionWindowFactory& factory()
{
    static CollectionWindowFactory f;
    return f;
}

std::function<void()>& openedNotice()
{
    static std::function<void()> notice;
    return notice;
}

int openedHeld = 0;

void RunOpenedNotice()
{
    if (openedNotice())
        openedNotice()();
}

} // namespace

WinCollection* FrontCollection()
{
    return qobject_cast<WinCollection*>(
        windowRegistry().frontWindow([](QWidget* w) { return IsDocumentKind(w) && qobject_cast<WinCollection*>(w); }));
}

void SetCollectionWindowFactory(CollectionWindowFactory f) { factory() = std::move(f); }

WinCollection* NewCollectionWindow(const QString& title) { return factory().New ? factory().New(title) : nullptr; }

WinCollection* OpenDocumentInNewWindow(const QString& path, const QString& title)
{
    return factory().Open ? factory().Open(path, title) : nullptr;
}

void CloseCollectionWindow(QWidget* w)
{
    if (factory().Close)
        factory().Close(w);
}

WinCollection* MakeCollectionWindow(int64_t& windowCounter, int left, const QString& title, bool showNow)
{
    // Placed before it is first shown, so that every window is placed alike
    // and none is seen where it was not put.
    auto* w = new WinCollection(false);
    w->MoveToCascade(left, 48, 10, 24, windowCounter);
    SetMarkedTitle(w, title.isEmpty() ? QStringLiteral("Untitled %1").arg(windowCounter) : title);
    ++windowCounter;
    MenuBar1::Instance().AppendWindowMenuItem(std::make_unique<WindowMenuItem>(w));
    w->ResetListModified();
    w->EnableSave = false;
    w->EnableSaveAs = false;
    if (showNow)
        w->show();
    return w;
}

bool FillNewWindow(WinCollection* w, const std::function<bool()>& fill)
{
    bool filled = false;
    {
        MessagesOver over(w);
        filled = fill();
    }
    // After its messages: the window manager gave the keys back to the
    // window active before them.
    if (filled && w->isVisible()) {
        RunOpenedNotice();
        ShowInFront(w);
    }
    return filled;
}

WinCollection* MakeDocumentWindow(int64_t& windowCounter, int left, const QString& path, const QString& title)
{
    // A file that does not open gets no window, and the counter stays: a
    // request of thousands of such names makes nothing that waits to be freed.
    // A folder, a FIFO or a device is never opened: a FIFO would wait for a writer.
    if (const std::string problem = CollectionFileProblem(path.toStdString()); !problem.empty()) {
        MsgBoxAboutUnopenedFile(problem, path.toStdString());
        return nullptr;
    }
    const CollectionOpenedHeld held;
    // The window manager maps the Progress window, and the pool's threads
    // read the document, while the window is made.
    WinCollection::ShowOpeningProgress(path);
    std::unique_ptr<BegunCollectionRead> begun = WinCollection::BeginOpening(path);
    QPointer<WinCollection> w = MakeCollectionWindow(windowCounter, left, title, false);
    const bool opened = FillNewWindow(w, [&] {
        try {
            return w->OpenCollection(path, std::move(begun));
        } catch (const std::exception&) {
            MsgBoxAboutUnopenedFile("** Error ** An error was encountered reading the file", path.toStdString());
            return false;
        }
    });
    // A document that yields no specimen leaves no empty window behind, nor
    // one waiting for the event loop to free it.
    if (!opened) {
        CloseWithWindowMenuEntry(w);
        if (w && !w->isVisible())
            delete w.data();
        return nullptr;
    }
    return w;
}

void CloseWithWindowMenuEntry(QWidget* w)
{
    if (!w)
        return;
    MenuBar1& bar = MenuBar1::Instance();
    auto owns = [w](const std::unique_ptr<WindowMenuItem>& e) { return e->IsWindow(w); };
    const auto& entries = bar.WindowMenuItems();
    if (std::none_of(entries.begin(), entries.end(), owns))
        return;
    if (!w->close())
        return;
    for (const auto& e : bar.WindowMenuItems()) {
        if (e->IsWindow(w)) {
            bar.RemoveWindowMenuItem(e.get());
            break;
        }
    }
}

void SetCollectionOpenedNotice(std::function<void()> notice) { openedNotice() = std::move(notice); }

void TellCollectionOpened()
{
    if (openedHeld == 0)
        RunOpenedNotice();
}

CollectionOpenedHeld::CollectionOpenedHeld() { ++openedHeld; }

CollectionOpenedHeld::~CollectionOpenedHeld() { --openedHeld; }

std::vector<std::function<void()>> CollectionWindowWarmUp()
{
    // The fonts an open draws with; a start that made more would spend on
    // fonts no open asks for.
    std::vector<QFont> fonts;
    for (int points : {8, 9, 10, 11})
        fonts.push_back(FormControls::SmallSystem(points, false));
    for (int points : {10, 11})
        fonts.push_back(FormControls::SmallSystem(points, true));
    QFont narrower = FormControls::SmallSystem(10, true);  // the Relative check box's
    narrower.setStretch(86);
    fonts.push_back(narrower);
    QFont message = QApplication::font();  // the Progress window's
    message.setPixelSize(11);
    fonts.push_back(message);
    // The graphs draw their texts in points of five picture pixels each.
    for (int points : {10, 12, 14, 15})
        fonts.push_back(GraphFont("SmallSystem", points * 5.0, false, false));
    std::vector<std::function<void()>> steps;
    for (const QFont& f : fonts)
        steps.emplace_back([f] { WarmUpFont(f); });
    steps.emplace_back([] {
        spectrum_background();
        ab_T25_255x255();
    });
    return steps;
}
