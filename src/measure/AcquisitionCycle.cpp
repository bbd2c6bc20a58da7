#include "measure/AcquisitionCycle.h"

#include "app/App.h"
#include "formats/TextExport.h"
#include "measure/Filing.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QLabel>

namespace AcquisitionCycle {

bool TakeReading(MeasureWindow& w, const std::vector<double>& x)
{
    if (w.cursample <= 1) {
        w.SetCountControlsEnabled(false);
        w.series.Reset(static_cast<int64_t>(x.size()));
    }
    w.series.Add(x);
    ++w.cursample;
    return w.nsamples < w.cursample;
}

bool LightingTicked(const QWidget& w)
{
    const auto* box = w.findChild<QCheckBox*>(QStringLiteral("ChkLighting"));
    return box && box->isChecked();
}

void Complete(MeasureWindow& w, const std::shared_ptr<Specimen>& s, const MeasureFields& fields,
              const Completion& how)
{
    const App& a = *app();
    std::string message;
    if (how.RelativeToLightBox)
        StoreRelative(w.series, a, *s, message); // the reference was checked before the reading
    else
        w.series.Store(*s);
    FillSpecimen(*s, fields, a, how.WithSerialNumber, how.Grid, SqlDateTimeNow());
    if (w.TxtAcquireDate)
        w.TxtAcquireDate->setText(QString::fromStdString(s->AcquireDate));
    Filing::HandOff(w, s, how.ReadyText, how.ToLighting);
}

} // namespace AcquisitionCycle
