// A window's activation and deactivation redraw none of its lists and
// tables where their look does not change with it: every list of every
// window, and a list whose inactive selection is drawn in another colour
// still redrawn. What lies within a list's viewport still hears of it.
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "support/AllWindows.h"
#include "OnTheApplication.h"
#include "support/AppWindowTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class ItemViewActivation : public OnTheApplication<AppWindowTest> {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }
};

// Counts the events of some kinds each watched widget is given.
class EventCounter : public QObject {
public:
    std::map<const QObject*, int> paints, activations;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            ++activations[watched];
        return false;
    }
};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void ActivateAndDeactivate(QWidget* window)
{
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        QEvent event(type);
        QApplication::sendEvent(window, &event);
        Settle();
    }
}

} // namespace

TEST_F(ItemViewActivation, NoListOfAnyWindowIsRedrawnWhereItsLookDoesNotChange)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    auto s = std::make_shared<Specimen>();
    s->Id1 = "first";
    collection->AddSpecimen(std::move(s));
    collection->LstId->selectionModel()->select(collection->LstId->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    int views = 0;
    for (QWidget* w : ShowAllWindows(collection)) {
        if (!w)
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        Settle();
        EventCounter counter;
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            if (!view->isVisibleTo(w))
                continue;
            ++views;
            view->viewport()->installEventFilter(&counter);
        }
        ActivateAndDeactivate(w);
        for (const auto& [viewport, paints] : counter.paints)
            EXPECT_EQ(paints, 0) << viewport->parent()->objectName().toStdString();
    }
    EXPECT_GT(views, 5);
}

TEST_F(ItemViewActivation, AListWhoseLookChangesIsRedrawnAndItsViewportsWidgetsHearOfIt)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    collection->show();
    QAbstractItemView* list = collection->LstId;
    auto* within = new QLabel(list->viewport());
    within->show();
    Settle();
    EventCounter counter;
    list->viewport()->installEventFilter(&counter);
    within->installEventFilter(&counter);

    ActivateAndDeactivate(collection);
    EXPECT_EQ(counter.paints[list->viewport()], 0);
    EXPECT_EQ(counter.activations[within], 2);

    // An inactive selection of another colour: redrawn at each change.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    list->setPalette(palette);
    Settle();
    counter.paints.clear();
    counter.activations.clear();
    ActivateAndDeactivate(collection);
    EXPECT_GE(counter.paints[list->viewport()], 2);
    EXPECT_EQ(counter.activations[within], 2);
}
