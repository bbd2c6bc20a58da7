// Another program's selection (tools/selection_owner, a process of its own)
// pasted by a real middle click through the X server: a disabled or read-only
// control takes none of it, as Qt's own controls take nothing, while an
// editable line field and text area take it by the same click.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "collection/WinCollectionFixture.h"
#include "common/Sanitizers.h"
#include "lighting/WinLighting.h"
#include "support/TempFolder.h"
#include "ui/FocusWatcher.h"
#include "ui/LineEdit.h"
#include "ui/LongTextFields.h"
#include "ui/QtPlatform.h"
#include "ui/TextMemory.h"

#include <QClipboard>
#include <QTextEdit>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class ForeignTextControlsOnTheDesktop : public CollectionAndToolWindowsTest {
protected:
    void SetUp() override
    {
        CollectionAndToolWindowsTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        if (desktop::SelectionOwnerPath().empty())
            GTEST_SKIP() << "no owner of the X11 selection was built (tools/selection_owner)";
        const std::filesystem::path file = folder_.Path() / "offered";
        std::ofstream(file, std::ios::binary) << kOffered;
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            desktop::SelectionOwnerPath(), std::vector<std::string>{"PRIMARY", "UTF8_STRING", file.string(), "262144", "-1"},
            folder_.Path().string(), (folder_.Path() / "owner.txt").string());
        ASSERT_TRUE(desktop::RunUntil([&] { return owner_->Output().find("owned") != std::string::npos; }, 10000))
            << owner_->Output();
        // The platform hands the owner's text over as its read does.
        rec.OfferIsForeign = true;
        rec.Selection = kOffered;
    }

    static constexpr const char* kOffered = "pasted";
    TempFolder folder_{"middle"};
    std::unique_ptr<desktop::ApplicationProcess> owner_;
};

// Counts the mouse button releases that reach a widget, so that a click that
// went elsewhere is told apart from one the control ignored.
struct ReleasesSeen : QObject {
    explicit ReleasesSeen(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        Count += e->type() == QEvent::MouseButtonRelease;
        return false;
    }
    int Count = 0;
};

} // namespace

TEST_F(ForeignTextControlsOnTheDesktop, AMiddleClickPastesIntoNoDisabledOrReadOnlyControl)
{
    auto s = Measured("one");
    WinCollection* w = NewWindow("middle");
    w->AddSpecimen(s);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Select(*w, {0});
    ASSERT_FALSE(w->ToolEditValue);
    WinLighting* lighting = WinLighting::Instance();
    lighting->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lighting));

    // A line field and a text area of ours that take it, in a window beside.
    QWidget beside;
    auto* line = new LineEdit(&beside);
    auto* area = new LongTextEdit(&beside);
    auto* layout = new QVBoxLayout(&beside);
    layout->addWidget(line);
    layout->addWidget(area);
    beside.move(700, 600);
    beside.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beside));

    const struct {
        const char* Name;
        QWidget* Control;
        QWidget* Clicked;
        bool Takes;
    } controls[] = {
        {"the disabled Surface pop-up", w->CmbSurface->Field(), w->CmbSurface, false},
        {"the disabled Backing pop-up", w->CmbBacking->Field(), w->CmbBacking, false},
        {"a read-only line field", w->FldIdentifier1, w->FldIdentifier1, false},
        {"a read-only text area", w->FldInfoNotes, w->FldInfoNotes->viewport(), false},
        {"Lighting's note", lighting->TxtNote, lighting->TxtNote->viewport(), false},
        {"an editable line field", line, line, true},
        {"an editable text area", area, area->viewport(), true},
    };
    desktop::FakeInput input;
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Clicked->isVisible());
        // Its window in front, where the click lands.
        c.Clicked->window()->raise();
        c.Clicked->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.Clicked->window()));
        const QString before = FocusWatcher::Text(c.Control);
        rec.Messages.clear();
        ReleasesSeen releases(c.Clicked);
        ASSERT_TRUE(input.ClickOver(c.Clicked->window()->winId(), desktop::Centre(c.Clicked), 2))
            << "the window in front is still under another where the click goes";
        if (c.Takes)
            EXPECT_TRUE(desktop::RunUntil([&] { return FocusWatcher::Text(c.Control).contains(kOffered); }, 5000));
        else
            desktop::RunFor(500);
        EXPECT_EQ(FocusWatcher::Text(c.Control) == before, !c.Takes)
            << FocusWatcher::Text(c.Control).toStdString() << " (" << releases.Count << " releases came)";
        EXPECT_TRUE(rec.MessageTexts().empty());
    }
    EXPECT_TRUE(s->Surface.empty());
    EXPECT_TRUE(s->Backing.empty());
}

namespace {

// The most this process has held at once, in bytes.
uint64_t PeakResident()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

} // namespace

// The real platform, its messages recorded rather than shown.
struct QtPlatformWithoutBoxes : QtPlatform {
    std::vector<std::string> messages;
    void MsgBox(const std::string& text) override { messages.push_back(text); }
};

// Another program's styled text, offered as text/html alone, pasted into the
// Note through the platform's own read: counted piece by piece as it comes,
// taken where it fits, refused where it does not before it is held whole
// (Qt's read would hold its bytes and a copy of them as text first).
TEST_F(ForeignTextControlsOnTheDesktop, AnotherProgramsHtmlIsCountedAsItComes)
{
    struct Offer {
        const char* name;
        bool taken;
    };
    // 200 MB of bare tags counts for far more than any machine has.
    const std::vector<Offer> offers = {{"a small styled text", true}, {"200 MB of elements", false}};
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.name);
        const std::filesystem::path file = folder_.Path() / "styled.html";
        uint64_t size = 0;
        {
            std::ofstream out(file, std::ios::binary);
            if (o.taken) {
                const std::string piece = "<p><b>styled</b> words</p>";
                for (; size < (64 << 10); size += piece.size())
                    out << piece;
            } else {
                std::string tags;
                for (int i = 0; i < (1 << 20) / 3; ++i)
                    tags += "<b>";
                for (; size < (200ull << 20); size += tags.size())
                    out << tags;
            }
        }
        desktop::ApplicationProcess owner(
            desktop::SelectionOwnerPath(), std::vector<std::string>{"CLIPBOARD", "text/html", file.string(), "262144", "-1"},
            folder_.Path().string(), (folder_.Path() / "html-owner.txt").string());
        ASSERT_TRUE(desktop::RunUntil([&] { return owner.Output().find("owned") != std::string::npos; }, 10000))
            << owner.Output();
        ASSERT_TRUE(desktop::RunUntil([] { return QGuiApplication::clipboard()->mimeData()->hasHtml(); }, 5000));
        QtPlatformWithoutBoxes qt;
        setPlatform(&qt);
        WinCollection* w = EditWindowShowing(QStringLiteral("styled"), Measured("one"));
        w->FldInfoNotes->setFocus();
        const QString before = w->FldInfoNotes->toPlainText();
        const uint64_t peak = PeakResident();
        QTest::keyClick(w->FldInfoNotes, Qt::Key_V, Qt::ControlModifier);
        const uint64_t rise = PeakResident() - peak;
        setPlatform(&rec);
        if (o.taken) {
            EXPECT_TRUE(w->FldInfoNotes->toPlainText().contains(QStringLiteral("styled words")));
            EXPECT_TRUE(w->FldInfoNotes->toHtml().contains(QStringLiteral("font-weight")));
            EXPECT_TRUE(qt.messages.empty());
        } else {
            // Never held whole: the read stopped once the count went past
            // what is left, and no plain text is offered to take instead.
#if !defined(VANTOREL_ASAN)
            // The sanitizer's quarantine keeps every buffer the text grew out of.
            EXPECT_LT(rise, size / 2) << rise / (1 << 20) << " MiB";
#else
            (void)rise;
#endif
            EXPECT_EQ(w->FldInfoNotes->toPlainText(), before);
            EXPECT_EQ(qt.messages, std::vector<std::string>{TextMemory::kTooLargeMessage});
        }
    }
}
