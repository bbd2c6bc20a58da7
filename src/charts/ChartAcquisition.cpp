#include "charts/ChartAcquisition.h"

#include "app/App.h"
#include "charts/WinMeasChart.h"
#include "collection/WinCollection.h"
#include "formats/TextExport.h"
#include "measure/Filing.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <stdexcept>

namespace ChartAcquisition {

namespace {

std::string Text(const QLineEdit* field) { return field ? field->text().toStdString() : std::string(); }
std::string Text(const QPlainTextEdit* area) { return area ? area->toPlainText().toStdString() : std::string(); }

} // namespace

TimerPause::TimerPause(WinMeasChart& w) : w_(w), exceptions_(std::uncaught_exceptions())
{
    w_.PausePolling();
}

TimerPause::~TimerPause()
{
    if (std::uncaught_exceptions() == exceptions_)
        w_.ResumePolling();
}

MeasureFields Fields(const WinMeasChart& w)
{
    MeasureFields f;
    f.Identifier1 = w.curpatchname;
    f.Material = Text(w.FldMaterial);
    f.Manufacturer = Text(w.FldManufacturer);
    f.SerialNum = Text(w.FldSerialNum);
    f.ProdDate = Text(w.FldProdDate);
    f.Originator = Text(w.FldOriginator);
    f.InfoNotes = Text(w.FldInfoNotes);
    f.AcquireNotes = Text(w.FldAcquireNotes);
    f.NMeasure = Text(w.FldNMeasure);
    f.Surface = w.CurrentSurface();
    f.Backing = w.CmbBacking ? w.CmbBacking->currentText().toStdString() : std::string();
    return f;
}

void StoreStatistics(const WinMeasChart& w, Specimen& s, int64_t points, bool relative)
{
    const App& a = *app();
    const int64_t n = std::max<int64_t>(w.nsamples, 1);
    for (int64_t j = 0; j < points; ++j) {
        const auto i = static_cast<std::size_t>(j);
        s.DataOriginal[i] = relative ? RelativeTransmittance(w.avgdata[i], n, a.RelSpecimen->DataOriginal[i],
                                                             a.RelSpecimen->DataStdDev[i], a.RelSpecimenThreshold)
                                     : w.avgdata[i] / static_cast<double>(n);
        s.DataStdDev[i] = SpecModule::SampleStdDev(w.sumx[i], w.sumx2[i], n);
    }
}

std::shared_ptr<Specimen> TakeReading(WinMeasChart& w, const std::vector<double>& x, const Completion& c,
                                      const std::function<void(Specimen&)>& adjust)
{
    const int64_t points = c.Grid.NumData;
    if (points < 1 || points > Series::kMaxPoints || static_cast<int64_t>(x.size()) < points)
        throw std::out_of_range("a chart reading holds fewer values than its grid");
    const App& a = *app();
    // Checked before anything is counted, so a refused reading changes nothing.
    if (c.Relative && !(a.RelSpecDefined && a.RelSpecimen))
        throw std::logic_error("a transmissive chart reading without a light-box reference");

    const bool first = w.BeginsPatch();
    Specimen& s = w.StartReading();
    for (int64_t j = 0; j < points; ++j) {
        const auto i = static_cast<std::size_t>(j);
        if (first) {
            s.DataMin[i] = s.DataMax[i] = x[i];
            s.DataStdDev[i] = 0.0;
        }
        w.avgdata[i] += x[i];
        s.DataMin[i] = std::min(s.DataMin[i], x[i]);
        s.DataMax[i] = std::max(s.DataMax[i], x[i]);
        w.sumx[i] += x[i];
        w.sumx2[i] += x[i] * x[i];
    }
    const bool complete = w.CountReading();
    s.Type = a.SpectrumType;
    if (!complete) {
        w.ReadingDone();
        return nullptr;
    }

    StoreStatistics(w, s, points, c.Relative);
    FillSpecimen(s, Fields(w), a, c.WithSerialNumber, c.Grid, SqlDateTimeNow());
    w.TxtAcquireDate->setText(QString::fromStdString(s.AcquireDate));
    if (adjust)
        adjust(s);
    const std::shared_ptr<Specimen> record = w.PatchRecord;
    FileAndAdvance(w, {record}, c.Route);
    return record;
}

void FileAndAdvance(WinMeasChart& w, const std::vector<std::shared_ptr<Specimen>>& specimens, bool route)
{
    if (specimens.empty())
        return;
    WinCollection& collection = Filing::TargetCollection();
    for (const auto& s : specimens)
        Filing::FileSpecimen(collection, s);
    w.PatchDone(specimens.back()->SpecColor);
    collection.SetListModified();
    if (route && w.ChkDifference && w.ChkDifference->isChecked()) {
        const int role = w.PopRouteDiff ? w.PopRouteDiff->currentIndex() : Filing::kRouteNone;
        for (const auto& s : specimens)
            Filing::RouteToDifference(*s, role);
    }
}

} // namespace ChartAcquisition
