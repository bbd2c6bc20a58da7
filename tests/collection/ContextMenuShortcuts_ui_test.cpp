// The context menus of a collection window's line fields and pop-ups beside
// a QLineEdit's: each entry shows the shortcut the QLineEdit's entry shows,
// also while the menu bar's Edit items that hand those keys to the field are
// enabled.
#include "ui/LongTextFields.h"
#include "ui/MenuBar1.h"
#include "WinCollectionFixture.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

class ContextMenuShortcuts : public CollectionWindowTest {};

// Each entry's shortcut as the field's context menu shows it after the
// caption's tab, "|" a separator; with a character of typed text selected.
std::vector<std::string> MenuShortcutTexts(QWidget* field)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    // As a shortcut key or the Edit menu's opening sets them.
    MenuBar1::Instance().UpdateMenus(field->window());
    const QPoint at = field->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {"no menu"};
    std::vector<std::string> shortcuts;
    for (const QAction* a : menu->actions())
        if (a->isVisible())
            shortcuts.push_back(a->isSeparator() ? "|" : a->text().section(QLatin1Char('\t'), 1).toStdString());
    menu->close();
    QApplication::processEvents();
    return shortcuts;
}

TEST_F(ContextMenuShortcuts, TheLineFieldsAndPopUpsShowTheShortcutsAQLineEditShows)
{
    std::vector<std::string> qt;
    {
        QWidget alone;
        auto* line = new QLineEdit(QStringLiteral("text"), &alone);
        alone.show();
        alone.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&alone));
        qt = MenuShortcutTexts(line);
    }
    const std::vector<std::string> expected = {
        QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText).toStdString(),
        QKeySequence(QKeySequence::Redo).toString(QKeySequence::NativeText).toStdString(),
        "|", "Ctrl+X", "Ctrl+C", "Ctrl+V", "", "|", "Ctrl+A"};
    ASSERT_EQ(qt, expected);

    auto s = std::make_shared<Specimen>();
    s->Type = SpectrumType::Reflective;
    WinCollection* w = EditWindowShowing(QStringLiteral("menus"), std::move(s));
    EXPECT_EQ(MenuShortcutTexts(w->FldMaterial), qt) << "line field";
    EXPECT_EQ(MenuShortcutTexts(w->CmbSurface->Field()), qt) << "pop-up";
}

} // namespace
