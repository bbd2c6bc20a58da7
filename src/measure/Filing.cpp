/*
 * Files a finished specimen and passes it on to the other windows. HandOff drives the sequence: it
 * picks the collection, files the specimen, readies the measuring window and then routes. The
 * selection is the link between filing and routing, since FileSpecimen takes over the pointer and
 * the routes read the specimen back through FirstSelectedSpecimen. Filing therefore has to come
 * before routing, with nothing changing the selection in between.
 */
#include "measure/Filing.h"

#include "settings/AppRunning.h"
#include "collection/CollectionWindows.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "difference/WinDifference.h"
#include "lighting/WinLighting.h"
#include "measure/MeasureWindow.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <stdexcept>

namespace Filing {

WinCollection& TargetCollection()
{
    // Checked first, so without a running application no collection window is looked up or made.
    if (!AppRunning())
        throw std::logic_error("no application object to file a specimen with");
    if (WinCollection* front = FrontCollection())
        return *front;
    return *NewCollectionWindow();
}

void FileSpecimen(WinCollection& collection, std::shared_ptr<Specimen> specimen)
{
    // A null specimen leaves both the collection and its selection as they were.
    if (!specimen)
        return;
    collection.Session().AddSpecimen(std::move(specimen));
    // The new specimen is taken to be the last row, so the count must be read after AddSpecimen.
    const int row = collection.ListModel()->rowCount() - 1;
    QItemSelectionModel* selection = collection.LstId->selectionModel();
    if (row < 0 || !selection)
        return;
    const int lastColumn = collection.ListModel()->columnCount() - 1;
    const QItemSelection only(collection.ListModel()->index(row, 0), collection.ListModel()->index(row, lastColumn));
    // Clearing and selecting in one step: a deselection per row would refresh
    // the panels once per row.
    selection->select(only, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell to the new row without touching the selection just made.
    selection->setCurrentIndex(collection.ListModel()->index(row, 1), QItemSelectionModel::NoUpdate);
}

std::shared_ptr<Specimen> FirstSelectedSpecimen(const WinCollection& collection)
{
    const std::vector<int> rows = collection.SelectedRows();
    if (rows.empty())
        return nullptr;
    // The list row is translated to a session index first; the two are not assumed to be equal.
    const int64_t index = collection.RowSpecIndex(rows.front());
    return collection.Session().SpecimenAt(index);
}

void RouteToLighting(const Specimen& specimen)
{
    WinLighting* lighting = WinLighting::Instance();
    if (!lighting->isVisible())
        lighting->show();
    lighting->Src_Add_Specimen(specimen);
    lighting->EnableExportCRI = true;
}

void RouteToDifference(const Specimen& specimen, int route)
{
    WinDifference* difference = WinDifference::Instance();
    if (!difference->isVisible())
        difference->show();
    // Any other route sends nothing, though the window has been shown by then.
    if (route == kRouteReference)
        difference->AddReference(specimen);
    else if (route == kRouteTest)
        difference->AddTest(specimen);
}

WinCollection& HandOff(MeasureWindow& w, std::shared_ptr<Specimen> specimen, const std::string& readyText,
                       bool toLighting, bool toDifference)
{
    WinCollection& collection = TargetCollection();
    FileSpecimen(collection, std::move(specimen));
    w.AdvanceNaming();
    w.cursample = 1;
    w.ShowProgress(readyText);
    w.SetCountControlsEnabled(true);
    // With one reading per specimen, the next identifier can be typed straight over the selected
    // text.
    if (w.nsamples <= 1 && w.FldIdentifier1)
        w.FldIdentifier1->selectAll();
    w.AudioDone(w.AudioOn());
    if (toLighting)
        if (const auto routed = FirstSelectedSpecimen(collection))
            RouteToLighting(*routed);
    // The combo box index is the route itself: 0 is reference, 1 is test, and Qt's -1 for no
    // choice equals kRouteNone.
    if (toDifference && w.ChkDifference && w.ChkDifference->isChecked())
        if (const auto routed = FirstSelectedSpecimen(collection))
            RouteToDifference(*routed, w.PopRouteDiff ? w.PopRouteDiff->currentIndex() : kRouteNone);
    return collection;
}

} // namespace Filing
