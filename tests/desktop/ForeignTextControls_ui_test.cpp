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

#include <QClipboard>
#include <QTextEdit>
#include <QVBoxLayout>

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
