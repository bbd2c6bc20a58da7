// Recalculating a 10,000-specimen reflective collection after a change of
// illuminant: every specimen's colorimetry and the list's quantity columns
// (RecalcColorimetry, which ends in ListRefresh), and the whole illuminant
// handler with its RGB-space reset, swatches and panels.
#include "app/App.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSpecimens = 10000;

// Built on the first call and shared by both benchmarks, so neither times the filling and each
// starts from the conditions the one before left. The window is a QWidget, so the first call must
// come after main has made its QApplication.
WinCollection& Window()
{
    static WinCollection* w = [] {
        ColorModule::FillStandardTables();
        auto* win = new WinCollection;
        win->UpdateRGB("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (int i = 0; i < kSpecimens; ++i) {
            auto s = std::make_shared<Specimen>();
            s->Id1 = "Patch " + std::to_string(i);
            s->Type = 3;
            s->NMeasurements = 1;
            s->DataStart = 380;
            s->DataEnd = 730;
            s->DataInc = 10;
            // 380 to 730 nm in steps of 10 gives (730 - 380) / 10 + 1 = 36 samples; the four
            // fields have to agree.
            s->NumData = 36;
            // The sine keeps each sample within 0.1 to 0.9, and the 0.1 * i phase shifts the curve
            // from one specimen to the next.
            for (int j = 0; j < 36; ++j)
                s->DataOriginal[static_cast<std::size_t>(j)] = 0.5 + 0.4 * std::sin(0.1 * i + 0.3 * j);
            win->AddSpecimen(s);
        }
        // Three quantity columns for the refresh to fill.
        win->PopNCol->setCurrentIndex(3);
        win->PopCol3->setCurrentIndex(21);
        win->PopCol4->setCurrentIndex(22);
        win->PopCol5->setCurrentIndex(23);
        return win;
    }();
    return *w;
}

void BM_RecalcAfterIlluminantChange(benchmark::State& state)
{
    WinCollection& w = Window();
    int64_t illuminant = 0;
    for (auto _ : state) {
        // Alternates 4, 0, 4, ... so that each pass recalculates under another illuminant than the
        // pass before.
        illuminant = illuminant == 0 ? 4 : 0;
        w.Collection().Conditions.illuminantindex = illuminant;
        // The popup's handler is bypassed here, so the spectrum is copied by hand to match the
        // index set above.
        for (std::size_t i = 0; i < 401; ++i)
            w.Collection().Conditions.CurrentIlluminant[i] = ColorModule::gcillum.at(static_cast<std::size_t>(illuminant), i);
        w.RecalcColorimetry();
    }
    state.counters["specimens"] = kSpecimens;
}
BENCHMARK(BM_RecalcAfterIlluminantChange)->Unit(benchmark::kMillisecond);

void BM_IlluminantPopupChange(benchmark::State& state)
{
    WinCollection& w = Window();
    int row = 0;
    for (auto _ : state) {
        // A combo box signals a change only when its index differs, so setting the same row twice
        // would time nothing.
        row = row == 0 ? 4 : 0;
        w.PopIlluminant->setCurrentIndex(row);
    }
}
BENCHMARK(BM_IlluminantPopupChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this comes first; a value
    // already set in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    RecordingPlatform rec;
    setPlatform(&rec);
    App application;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, application.MonXYZtoRGB,
                                      application.MonInvGamma);
    application.MonWhite = {95.047, 100.0, 108.883};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setPlatform(nullptr);
    return 0;
}
