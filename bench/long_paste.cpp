// Another program's 280 MB of lines pasted by Ctrl+A, Ctrl+V over the whole
// text of a collection's Note (area 0), Meas. Note (1) or Identifier 1 (2),
// edit mode on. The platform's stand-in holds the text already, as the read
// leaves it, so what is measured is the paste after the read. Counters, in
// MB: the text, the most the paste held above the resident memory before it
// (peak_MB), what stays once it is done and the field left (held_MB), and
// the processor time of the paste (cpu_s).
#include "AppBench.h"
#include "ProcessMeasures.h"

#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "common/FreedMemory.h"
#include "specimen/Specimen.h"
#include "testing/RecordingPlatform.h"
#include "tests/support/AnotherProgramsOffer.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <string>

namespace {

RecordingPlatform* gPlatform = nullptr;

constexpr std::size_t kTextBytes = 280'000'000;

const std::string& Text()
{
    static const std::string text = [] {
        std::string block;
        for (int i = 0; block.size() < (1 << 20); ++i)
            block += "Line " + std::to_string(i) + " of another program's text, \xc3\xa9 and \xe2\x82\xac.\n";
        std::string whole;
        whole.reserve(kTextBytes + block.size());
        while (whole.size() < kTextBytes)
            whole += block;
        return whole;
    }();
    return text;
}

// Two short specimens, edit mode on.
WinCollection& Window()
{
    static WinCollection* w = nullptr;
    if (!w) {
        w = app()->NewCollectionWindow(QStringLiteral("Pasted"));
        for (const char* name : {"One", "Two"}) {
            auto s = std::make_shared<Specimen>();
            s->Type = SpectrumType::Reflective;
            s->Id1 = name;
            s->Note = "A short note";
            s->AcquireNote = "A short note";
            w->AddSpecimen(s);
        }
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        w->BtnEdit_Action();
    }
    return *w;
}

void BM_LongForeignPaste(benchmark::State& state)
{
    WinCollection& w = Window();
    QWidget* fields[] = {w.FldInfoNotes, w.FldAcquireNotes, w.FldIdentifier1};
    QWidget* field = fields[state.range(0)];
    const std::string& text = Text();
    double peak = 0, held = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SelectRow(w, 1);
        SelectRow(w, 0);
        gPlatform->Clipboard = text;
        OfferAsAnotherProgram(*gPlatform);
        field->setFocus();
        QApplication::processEvents();
        PeakResident resident;
        resident.Start();
        const double before = ResidentMegabytes();
        const double cpuBefore = ProcessCpuSeconds();
        state.ResumeTiming();
        Key(field, Qt::Key_A);
        Key(field, Qt::Key_V);
        QApplication::processEvents();
        state.PauseTiming();
        cpu = std::max(cpu, ProcessCpuSeconds() - cpuBefore);
        peak = std::max(peak, resident.AboveStart());
        // What the field keeps once it is left and the offer is gone.
        std::string().swap(gPlatform->Clipboard);
        gPlatform->OfferIsForeign = false;
        SelectRow(w, 1);
        ReturnFreedMemory();
        held = std::max(held, ResidentMegabytes() - before + static_cast<double>(text.size()) / 1e6);
        state.ResumeTiming();
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    state.counters["cpu_s"] = cpu;
}
BENCHMARK(BM_LongForeignPaste)->ArgName("area")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    gPlatform = &rec;
    return RunAppBenchmarks(argc, argv, rec);
}
