// Another program's selection (tools/selection_owner, a process of its own)
// pasted by a real middle click through the X server: a disabled or read-only
// control takes none of it, as Qt's own controls take nothing, while an
// editable line field and text area take it by the same click.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "collection/WinCollectionFixture.h"
#include "lighting/WinLighting.h"
#include "support/TempFolder.h"
#include "ui/FocusWatcher.h"
#include "ui/LineEdit.h"
#include "ui/LongTextFields.h"
#include "ui/QtPlatform.h"

#include <QClipboard>
#include <QTextEdit>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class ForeignTextControlsOnTheDesktop : public CollectionAndToolWindowsTest {
protected:
    void SetUp() override
    {
        CollectionAndToolWindowsTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        const std::filesystem::path file = folder_.Path() / "offered";
        std::ofstream(file, std::ios::binary) << kOffered;
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            SELECTION_OWNER_PATH, std::vector<std::string>{"PRIMARY", "UTF8_STRING", file.string(), "262144", "-1"},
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
        input.Click(desktop::Centre(c.Clicked), 2);
        if (c.Takes)
            EXPECT_TRUE(desktop::RunUntil([&] { return FocusWatcher::Text(c.Control).contains(kOffered); }, 5000));
        else
            desktop::RunFor(500);
        EXPECT_EQ(FocusWatcher::Text(c.Control) == before, !c.Takes) << FocusWatcher::Text(c.Control).toStdString();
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

// Another program's styled text, offered as text/html alone, pasted into the
// Note through the platform's own read: nothing of it is held whole before it
// is counted (Qt's read would hold its bytes and a copy of them as text).
TEST_F(ForeignTextControlsOnTheDesktop, AnotherProgramsHtmlIsNeverHeldWholeBeforeItIsCounted)
{
    const std::filesystem::path file = folder_.Path() / "styled.html";
    constexpr uint64_t kBytes = 200ull << 20;
    {
        std::ofstream out(file, std::ios::binary);
        const std::string paragraph(1 << 20, 'x');
        for (uint64_t written = 0; written < kBytes; written += paragraph.size() + 7)
            out << "<p>" << paragraph << "</p>";
    }
    desktop::ApplicationProcess owner(SELECTION_OWNER_PATH,
                                      std::vector<std::string>{"CLIPBOARD", "text/html", file.string(), "262144", "-1"},
                                      folder_.Path().string(), (folder_.Path() / "html-owner.txt").string());
    ASSERT_TRUE(desktop::RunUntil([&] { return owner.Output().find("owned") != std::string::npos; }, 10000))
        << owner.Output();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasHtml());
    QtPlatform qt;
    setPlatform(&qt);
    WinCollection* w = EditWindowShowing(QStringLiteral("styled"), Measured("one"));
    w->FldInfoNotes->setFocus();
    const QString before = w->FldInfoNotes->toPlainText();
    const uint64_t peak = PeakResident();
    QTest::keyClick(w->FldInfoNotes, Qt::Key_V, Qt::ControlModifier);
    const uint64_t rise = PeakResident() - peak;
    setPlatform(&rec);
    EXPECT_LT(rise, kBytes / 4) << rise / (1 << 20) << " MiB";
    // No plain text is offered, and the styled text is not counted as it
    // comes by this platform's read: nothing goes in.
    EXPECT_EQ(w->FldInfoNotes->toPlainText(), before);
}
