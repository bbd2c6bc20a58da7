/*
 * Builds the application on a recording platform for a test, drives it through its real widgets
 * and reads back the text they show. SetUp installs the platform, then creates and opens the App;
 * TearDown deletes the windows first, then the App, and uninstalls the platform last. Both Choose
 * overloads find their entry through MenuItem, and FileNew combines Choose, CollectionWindows and
 * Activate. Commands run inside the triggering call, so a test has to queue its dialog answers in
 * rec beforehand.
 */
#include "Road.h"

#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinEditData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

void RoadTest::SetUp()
{
    setPlatform(&rec);
    application = std::make_unique<App>();
    application->Event_Open();
}

void RoadTest::TearDown()
{
    // Windows are the test's own: none may outlive it, and none may prompt.
    QList<QPointer<QWidget>> windows;
    // Deleting one window may destroy another in the list; its QPointer then reads null and the
    // delete does nothing. Widgets with a parent are left to that parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    for (const QPointer<QWidget>& w : windows) {
        if (auto* c = qobject_cast<WinCollection*>(w.data()))
            c->Session().SetModified(false);
        delete w.data();
    }
    // Events queued by the deletions are handled while the App and the platform still exist.
    QApplication::processEvents();
    application.reset();
    setPlatform(nullptr);
}

QAction* RoadTest::MenuItem(QWidget* window, const QString& menu, const QString& item)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!main || !main->menuBar())
        return nullptr;
    for (QAction* top : main->menuBar()->actions()) {
        QMenu* m = top->menu();
        // Captions are compared without the mnemonic mark, so "&File" matches "File". text()
        // returns a copy, which leaves the action itself unchanged.
        if (!m || top->text().remove(QLatin1Char('&')) != menu)
            continue;
        // The signal comes before the actions are read, so entries that a handler adds or enables
        // on opening are seen.
        emit m->aboutToShow();
        for (QAction* a : m->actions())
            if (a->text().remove(QLatin1Char('&')) == item)
                return a;
    }
    return nullptr;
}

bool RoadTest::Choose(QWidget* window, const QString& menu, const QString& item)
{
    QAction* a = MenuItem(window, menu, item);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

bool RoadTest::Choose(QWidget* window, const QString& menu, const QString& submenu, const QString& item)
{
    QAction* sub = MenuItem(window, menu, submenu);
    if (!sub || !sub->menu() || !sub->isEnabled())
        return false;
    emit sub->menu()->aboutToShow();
    for (QAction* a : sub->menu()->actions()) {
        if (a->text() == item && a->isEnabled()) {
            a->trigger();
            return true;
        }
    }
    return false;
}

void RoadTest::Activate(QWidget* window)
{
    window->raise();
    window->activateWindow();
    // The registry is told directly, so the front-most order does not depend on the window system
    // delivering an activation event.
    windowRegistry().notifyActivated(window);
}

std::vector<WinCollection*> RoadTest::CollectionWindows() { return windowRegistry().windowsOf<WinCollection>(); }

WinCollection* RoadTest::FileNew(QWidget* from)
{
    const std::size_t before = CollectionWindows().size();
    EXPECT_TRUE(Choose(from, "File", "New"));
    const std::vector<WinCollection*> now = CollectionWindows();
    EXPECT_EQ(now.size(), before + 1);
    // A failed EXPECT does not stop the function, so front() needs this guard.
    if (now.empty())
        return nullptr;
    Activate(now.front());
    return now.front();
}

void RoadTest::TypeSpectrum(WinCollection& w, const std::string& id, const QString& type, int start, int end,
                            int inc, const std::vector<QString>& values)
{
    Activate(&w);
    w.BtnAddSpecimen->click();
    WinEditData* editor = WinEditData::Existing();
    // A failed ASSERT leaves only this helper; the calling test runs on with the specimen missing.
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it.
    auto retype = [](auto* f, const QString& text) {
        f->selectAll();
        QTest::keyClicks(f, text);
    };
    retype(editor->TxtId1, QString::fromStdString(id));
    const int typeIndex = editor->PopType->findText(type);
    ASSERT_GE(typeIndex, 0) << type.toStdString();
    editor->PopType->setCurrentIndex(typeIndex);
    retype(editor->TxtNmStart, QString::number(start));
    retype(editor->TxtNmEnd, QString::number(end));
    retype(editor->TxtNmInc, QString::number(inc));
    editor->BtnEnter->click();
    // Enter lays out one row per wavelength: 380 to 780 at 10 gives 400 / 10 + 1 = 41 rows, and
    // `values` must have as many.
    ASSERT_EQ(editor->LstData->rowCount(), static_cast<int>(values.size()));

    // A click on the first value, then each value typed and Tab to the next.
    QTableWidget* list = editor->LstData;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
    for (const QString& v : values) {
        // Fetched anew for each value, because Tab moves the current index to another cell.
        auto* cell = qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
        ASSERT_NE(cell, nullptr) << "no value being edited";
        cell->selectAll();
        QTest::keyClicks(cell, v);
        QTest::keyClick(cell, Qt::Key_Tab);
    }
    editor->BtnDone->click();
    QApplication::processEvents();
}

void RoadTest::ClickRow(WinCollection& w, int row, bool add)
{
    const QRect cell = w.LstId->visualRect(w.ListModel()->index(row, 1));
    QTest::mouseClick(w.LstId->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      cell.center());
}

std::vector<std::string> RoadTest::RowIds(const WinCollection& w)
{
    std::vector<std::string> out;
    for (int r = 0; r < w.ListModel()->rowCount(); ++r)
        out.push_back(w.ListModel()->Cell(r, 1).toStdString());
    return out;
}

// The first row with the title wins. Missing cells become empty strings, so column positions hold;
// an unknown title gives an empty vector, on which a caller's at() throws.
std::vector<std::string> RoadTest::PanelRow(const WinCollection& w, const std::string& title)
{
    const QTableWidget* t = w.LstColorimetry;
    for (int r = 0; r < t->rowCount(); ++r) {
        const QTableWidgetItem* first = t->item(r, 0);
        if (!first || first->text().toStdString() != title)
            continue;
        std::vector<std::string> cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells.push_back(t->item(r, c) ? t->item(r, c)->text().toStdString() : std::string());
        return cells;
    }
    return {};
}

std::vector<std::string> RoadTest::PanelTitles(const WinCollection& w)
{
    std::vector<std::string> out;
    const QTableWidget* t = w.LstColorimetry;
    for (int r = 0; r < t->rowCount(); ++r)
        out.push_back(t->item(r, 0) ? t->item(r, 0)->text().toStdString() : std::string());
    return out;
}

std::string RoadTest::TestFile(const std::string& name)
{
    return (std::filesystem::path(rec.PreferencesFolder()) / name).string();
}
