/*
 * Turns single readings into filed specimens, with the window's cursample as the state that ties
 * the steps together. Fold reads it to tell a new series from one under way, and Count then
 * advances it, so each reading must be folded before it is counted. When Count reports the series
 * full, Complete builds the record and FileAndReset files and routes it. TakeReading chains these
 * steps for one series, while callers with several series per reading call them separately and
 * count once. Run wraps an acquisition, so an exception from one of the steps ends measuring.
 */
#include "measure/AcquisitionCycle.h"

#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "instruments/SerialLink.h"
#include "measure/Filing.h"
#include "measure/I1ProCycle.h"
#include "measure/MeasureWindow.h"
#include "measure/WinMeasSpecEmis.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace AcquisitionCycle {

void Fold(MeasureWindow& window, Series& series, const std::vector<double>& values, int64_t points)
{
    if (window.cursample == 1) {
        // What an unfinished series left must not reach the new one.
        Series fresh(points);
        // Adding to a local series first means that a throw here leaves both the caller's series
        // and the count controls as they were.
        fresh.Add(values);
        series = std::move(fresh);
        window.SetCountControlsEnabled(false);
        return;
    }
    // The point count is fixed by the first reading: a series begun with 36 points refuses a
    // reading of 41.
    if (series.Points() != points)
        throw std::out_of_range("a reading of another length than the series under way");
    series.Add(values);
}

bool Count(MeasureWindow& window, const Completion& completion)
{
    ++window.cursample;
    // With nsamples 3, cursample goes 2, 3, 4 and only the third reading completes the series;
    // with nsamples 1 the first one does.
    if (window.nsamples < window.cursample)
        return true;
    window.AudioNext(window.AudioOn());
    // cursample is already advanced, so the text names the reading to take next.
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
    else if (!StoreRelative(series, window.Session(), *specimen, message))
        throw std::runtime_error(message);
    FillSpecimen(*specimen, window.EntryFieldsSnapshot(), window.Session(), completion.WithSerialNumber, completion.Grid,
                 acquireDate);
    return specimen;
}

void FileAndReset(MeasureWindow& window, const std::vector<std::shared_ptr<Specimen>>& specimens,
                  const Completion& completion)
{
    // front() and back() below need at least one specimen.
    if (specimens.empty())
        return;
    if (window.TxtAcquireDate)
        window.TxtAcquireDate->setText(QString::fromStdString(specimens.front()->AcquireDate));
    // All but the last are filed first; the hand-off files the last, so the
    // naming advances and the window resets once for them all.
    WinCollection& collection = Filing::TargetCollection();
    // With three specimens this files indices 0 and 1; with one it files none and leaves it to the
    // hand-off.
    for (std::size_t i = 0; i + 1 < specimens.size(); ++i)
        Filing::FileSpecimen(collection, specimens[i]);
    const bool toDifference =
        completion.RouteTo == Route::Difference || completion.RouteTo == Route::LightingThenDifference;
    if (toDifference && window.ChkDifference && window.ChkDifference->isChecked()) {
        const int route = window.PopRouteDiff ? window.PopRouteDiff->currentIndex() : Filing::kRouteNone;
        for (std::size_t i = 0; i + 1 < specimens.size(); ++i)
            Filing::RouteToDifference(*specimens[i], route);
    }
    bool toLighting = false;
    if (completion.RouteTo == Route::Lighting || completion.RouteTo == Route::LightingThenDifference)
        // Only the light window offers the lighting route.
        if (auto* light = qobject_cast<WinMeasSpecEmis*>(&window); light && light->ChkLighting)
            toLighting = light->ChkLighting->isChecked();
    const std::string ready = completion.MeasuringWhenDone ? MeasureRules::ClearedProgress(window.nsamples)
                                                           : MeasureRules::MeasureProgress(1, window.nsamples);
    // toLighting already includes its check box, whereas toDifference only says that the
    // completion asks for that route.
    Filing::HandOff(window, specimens.back(), ready, toLighting, toDifference);
}

std::shared_ptr<Specimen> TakeReading(MeasureWindow& window, Series& series, const std::vector<double>& values,
                                      const Completion& completion, const std::function<void(Specimen&)>& adjust,
                                      const std::function<void()>& beforeDone)
{
    // A throw here comes before Count, so the reading is not counted.
    Fold(window, series, values, completion.Grid.NumData);
    if (!Count(window, completion)) {
        if (beforeDone)
            beforeDone();
        return nullptr;
    }
    std::shared_ptr<Specimen> specimen = Complete(window, series, completion, SqlDateTimeNow());
    // Adjusting comes before filing, so the collection receives the record with its final fields.
    if (adjust)
        adjust(*specimen);
    if (beforeDone)
        beforeDone();
    FileAndReset(window, {specimen}, completion);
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
        // The pause lives inside the try block, so it is destroyed before the handler runs and
        // Halt has the last word on polling.
        MeasureWindow::PollingPause pause(window);
        call();
    } catch (const std::exception& e) {
        // Polling ends before the message: a tick while it is up would meet the
        // same failure and stack another one.
        Halt(window);
        platform().MsgBox(e.what());
        SerialLinkMayHaveEnded();
    }
}

bool ReadingDelivered(int64_t code, const std::vector<double>& values, int64_t samplesCount)
{
    // For a samplesCount of 36, 35 values are refused and 40 accepted; Fold later uses just the
    // first 36.
    return code == 0 && samplesCount >= 1 && samplesCount <= Series::kMaxPoints &&
           static_cast<int64_t>(values.size()) >= samplesCount;
}

} // namespace AcquisitionCycle
