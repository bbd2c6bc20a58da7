#include "measure/AcquisitionCycle.h"

#include "app/App.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "measure/Filing.h"
#include "measure/I1ProCycle.h"
#include "measure/MeasureWindow.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace AcquisitionCycle {

namespace {

MeasureFields FieldsOf(const MeasureWindow& window)
{
    const MeasureRules::EntryFields e = window.EntryFieldsSnapshot();
    MeasureFields f;
    f.Identifier1 = e.Id1;
    f.Identifier2 = e.Id2;
    f.Identifier3 = e.Id3;
    f.Material = e.Material;
    f.Manufacturer = e.Manufacturer;
    f.Model = e.Model;
    f.SerialNum = e.SerialNumber;
    f.ProdDate = e.ProductionDate;
    f.Originator = e.Originator;
    f.InfoNotes = e.Note;
    f.AcquireNotes = e.AcquireNote;
    f.NMeasure = std::to_string(e.NMeasurements);
    f.Surface = e.Surface;
    f.Backing = e.Backing;
    return f;
}

// The collection holds the filed record itself; the receiving window copies it.
void RouteOn(MeasureWindow& window, const Specimen& filed, Route route)
{
    if (route == Route::Lighting) {
        auto* lighting = window.findChild<QCheckBox*>(QStringLiteral("ChkLighting"));
        if (lighting && lighting->isChecked())
            Filing::RouteToLighting(filed);
    } else if (route == Route::Difference && window.ChkDifference && window.ChkDifference->isChecked()) {
        Filing::RouteToDifference(filed, window.PopRouteDiff ? window.PopRouteDiff->currentIndex()
                                                             : Filing::kRouteNone);
    }
}

} // namespace

void Fold(MeasureWindow& window, Series& series, const std::vector<double>& values, int64_t points)
{
    if (window.cursample == 1) {
        // What an unfinished series left must not reach the new one.
        Series fresh(points);
        fresh.Add(values);
        series = std::move(fresh);
        window.SetCountControlsEnabled(false);
        return;
    }
    if (series.Points() != points)
        throw std::out_of_range("a reading of another length than the series under way");
    series.Add(values);
}

bool Count(MeasureWindow& window, const Completion& completion)
{
    ++window.cursample;
    if (window.nsamples < window.cursample)
        return true;
    window.AudioNext(window.AudioOn());
    window.ShowProgress(completion.MeasuringWhileGoing ? I1ProgressText(1, window.cursample, window.nsamples)
                                                       : MeasureRules::MeasureProgress(window.cursample,
                                                                                        window.nsamples));
    return false;
}

std::shared_ptr<Specimen> Complete(MeasureWindow& window, const Series& series, const Completion& completion,
                                   const std::string& acquireDate)
{
    auto specimen = std::make_shared<Specimen>();
    std::string message;
    if (!completion.Relative)
        series.Store(*specimen);
    else if (!StoreRelative(series, *app(), *specimen, message))
        throw std::runtime_error(message);
    FillSpecimen(*specimen, FieldsOf(window), *app(), completion.WithSerialNumber, completion.Grid, acquireDate);
    return specimen;
}

void FileAndReset(MeasureWindow& window, const std::vector<std::shared_ptr<Specimen>>& specimens,
                  const Completion& completion, const std::function<void()>& beforeDone)
{
    if (!specimens.empty() && window.TxtAcquireDate)
        window.TxtAcquireDate->setText(QString::fromStdString(specimens.front()->AcquireDate));
    WinCollection& collection = Filing::TargetCollection();
    for (const auto& specimen : specimens)
        Filing::FileSpecimen(collection, specimen);
    window.AdvanceNaming();

    window.cursample = 1;
    window.ShowProgress(completion.MeasuringWhenDone ? MeasureRules::ClearedProgress(window.nsamples)
                                                     : MeasureRules::MeasureProgress(1, window.nsamples));
    window.SetCountControlsEnabled(true);
    if (window.nsamples <= 1)
        window.FldIdentifier1->selectAll();
    if (beforeDone)
        beforeDone();
    window.AudioDone(window.AudioOn());
    collection.SetListModified();

    for (const auto& specimen : specimens)
        RouteOn(window, *specimen, completion.RouteTo);
}

std::shared_ptr<Specimen> TakeReading(MeasureWindow& window, Series& series, const std::vector<double>& values,
                 const Completion& completion, const std::function<void(Specimen&)>& adjust,
                 const std::function<void()>& beforeDone)
{
    Fold(window, series, values, completion.Grid.NumData);
    if (!Count(window, completion)) {
        if (beforeDone)
            beforeDone();
        return nullptr;
    }
    std::shared_ptr<Specimen> specimen = Complete(window, series, completion, SqlDateTimeNow());
    if (adjust)
        adjust(*specimen);
    FileAndReset(window, {specimen}, completion, beforeDone);
    return specimen;
}

void Refuse()
{
    platform().Beep();
}

void Halt(MeasureWindow& window)
{
    window.StopPolling();
    if (window.BtnStartStop)
        window.BtnStartStop->setText(QStringLiteral("Start"));
    window.ClearSpecimen();
    window.SetCountControlsEnabled(true);
}

void Run(MeasureWindow& window, const std::function<void()>& call)
{
    try {
        MeasureWindow::PollingPause pause(window);
        call();
    } catch (const std::exception& e) {
        platform().MsgBox(e.what());
        Halt(window);
    }
}

bool ReadingDelivered(int64_t code, const std::vector<double>& values, int64_t samplesCount)
{
    return code == 0 && samplesCount >= 1 && samplesCount <= Series::kMaxPoints &&
           static_cast<int64_t>(values.size()) >= samplesCount;
}

} // namespace AcquisitionCycle
