// The ColorEye XTH in the reflective window: each data set of a complete
// trigger reply is one reading, SCI or SCE.
#include "collection/ViewConditions.h"
#include "common/TextCompare.h"
#include "formats/TextExport.h"
#include "instruments/ColorEyeXTH.h"
#include "measure/AcquisitionCycle.h"
#include "measure/AcquisitionGrids.h"
#include "measure/WinMeasSpecRefl.h"
#include "specimen/Specimen.h"

#include <QtGlobal> // members of the windows: built with the Qt layer

using namespace AcquisitionCycle;
using AcquisitionGrids::ReadingKind;

namespace {

void MarkCondition(Specimen& s, int64_t mode)
{
    s.Id1 += AcquisitionGrids::XTHSuffix(mode);
    s.Geometry = AcquisitionGrids::XTHGeometry(mode);
    s.Type = SpectrumType::Reflective;
}

} // namespace

void WinMeasSpecRefl::GetSpecimenXTH(int64_t mode, std::shared_ptr<Specimen>& specimen)
{
    specimen = std::make_shared<Specimen>();
    Run(*this, [&] {
        const Completion c{AcquisitionGrids::GridOf(ReadingKind::XTH)};
        const auto n = static_cast<std::ptrdiff_t>(c.Grid.NumData);
        const std::vector<double>& set = mode == 0 ? ColorEyeXTH::xthdatasci : ColorEyeXTH::xthdatasce;
        const std::vector<double> reading(set.begin(), set.begin() + n);
        auto emptyBuffer = [] { ColorEyeXTH::xthbuf.clear(); };

        if (!EqualsIgnoringCase(OwnConditions().InstrumentGeometry, "Sphere-SCI+SCE")) {
            if (auto filed = TakeReading(*this, series, reading, c,
                                         [mode](Specimen& s) { MarkCondition(s, mode); }, emptyBuffer))
                specimen = filed;
            return;
        }
        // A two-set reply is one reading of two series: the SCI call folds
        // its set, the SCE call that follows in the same tick counts the
        // pair and files both specimens under one identifier.
        if (mode == 0) {
            Fold(*this, series, reading, c.Grid.NumData);
            emptyBuffer();
            return;
        }
        Fold(*this, SceSeries, reading, c.Grid.NumData);
        if (!Count(*this, c)) {
            emptyBuffer();
            return;
        }
        const std::string date = SqlDateTimeNow();
        std::shared_ptr<Specimen> sci = Complete(*this, series, c, date);
        std::shared_ptr<Specimen> sce = Complete(*this, SceSeries, c, date);
        MarkCondition(*sci, 0);
        MarkCondition(*sce, 1);
        emptyBuffer();
        FileAndReset(*this, {sci, sce}, c);
        specimen = sce;
    });
}
