// The inspector's note areas with notes of 3,000,000 characters, with a
// space every ten and without any: selecting the specimen that shows one,
// and pasting one over a note's whole text. A note without spaces is laid
// out wrapped anywhere, which should cost no more than one wrapped at words.
#include "AppBench.h"
#include "ProcessMeasures.h"
#include "app/App.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "specimen/Specimen.h"
#include "testing/RecordingPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const std::string& Note(bool spaced)
{
    static const std::string withSpaces = [] {
        std::string note;
        for (int i = 0; i < 300000; ++i)
            note += "xxxxxxxxx ";
        return note;
    }();
    static const std::string without(withSpaces.size(), 'x');
    return spaced ? withSpaces : without;
}

// Row 0 holds the spaced note, row 1 the unbroken one, row 2 short texts;
// edit mode on.
WinCollection& Window()
{
    static WinCollection* w = nullptr;
    if (!w) {
        w = app()->NewCollectionWindow(QStringLiteral("Notes"));
        for (const bool spaced : {true, false}) {
            auto s = std::make_shared<Specimen>();
            s->Type = SpectrumType::Reflective;
            s->Note = Note(spaced);
            w->AddSpecimen(s);
        }
        auto s = std::make_shared<Specimen>();
        s->Type = SpectrumType::Reflective;
        s->Note = "A short note";
        s->AcquireNote = "A short note";
        s->Id1 = "Short";
        w->AddSpecimen(s);
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        w->BtnEdit_Action();
    }
    return *w;
}

void SelectRow(WinCollection& w, int row)
{
    w.LstId->selectRow(row);
    QApplication::processEvents();
}

void Key(QWidget* to, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(to, &release);
}

// Selecting the specimen whose note is shown: arg 1 spaced, 0 unbroken.
void BM_ShowLongNote(benchmark::State& state)
{
    WinCollection& w = Window();
    const int row = state.range(0) ? 0 : 1;
    for (auto _ : state) {
        state.PauseTiming();
        SelectRow(w, 1 - row);
        state.ResumeTiming();
        SelectRow(w, row);
    }
}
BENCHMARK(BM_ShowLongNote)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Ctrl+A, Ctrl+V of a long note into Note (area 0) or Meas. Note (area 1).
void BM_PasteLongNote(benchmark::State& state)
{
    WinCollection& w = Window();
    QWidget* area = state.range(0) == 0 ? static_cast<QWidget*>(w.FldInfoNotes) : w.FldAcquireNotes;
    const bool spaced = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        SelectRow(w, 0);
        QGuiApplication::clipboard()->setText(QString::fromStdString(Note(spaced)));
        area->setFocus();
        Key(area, Qt::Key_A);
        state.ResumeTiming();
        Key(area, Qt::Key_V);
        QApplication::processEvents();
    }
    w.FldIdentifier3->setFocus();
    QApplication::processEvents();
}
BENCHMARK(BM_PasteLongNote)
    ->ArgNames({"area", "spaced"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// `count` lines of `width` characters, as a spreadsheet's or a measuring
// program's text.
const std::string& Lines(std::size_t count, std::size_t width)
{
    static std::string text;
    static std::size_t made = 0, madeWidth = 0;
    if (made != count || madeWidth != width) {
        text.clear();
        text.reserve(count * width);
        for (std::size_t i = 0; i < count; ++i) {
            std::string line = std::to_string(i) + "\t";
            line.resize(width - 1, 'x');
            text += line + "\n";
        }
        made = count;
        madeWidth = width;
    }
    return text;
}

QWidget* PasteArea(WinCollection& w, int64_t area)
{
    if (area == 0)
        return w.FldInfoNotes;
    if (area == 1)
        return w.FldAcquireNotes;
    return w.FldIdentifier1;
}

// Ctrl+V of another program's text of lines at the end of a short note
// (area 0), Meas. Note (1) or Identifier 1 (2): the processor time and the
// peak above the level before it, the paste laid out and shown. 60,000
// lines of 84 characters are 5 MB; the same bytes in lines of 8,400 tell
// what a line costs beside its characters (TextMemory's costs).
void BM_PasteLines(benchmark::State& state)
{
    WinCollection& w = Window();
    QWidget* area = PasteArea(w, state.range(0));
    const std::string& text = Lines(static_cast<std::size_t>(state.range(1)), static_cast<std::size_t>(state.range(2)));
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SelectRow(w, 1);
        SelectRow(w, 2);
        // Another program's text, which the application reads through its
        // platform; a build before that read Qt's clipboard.
        static_cast<RecordingPlatform&>(platform()).Clipboard = text;
        if (std::getenv("BENCH_QT_CLIPBOARD"))
            QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        else
            QGuiApplication::clipboard()->clear();
        area->setFocus();
        QApplication::processEvents();
        PeakResident resident;
        resident.Start();
        const double cpuBefore = ProcessCpuSeconds();
        state.ResumeTiming();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(area, &end);
        Key(area, Qt::Key_V);
        QApplication::processEvents();
        // Every line laid out, as scrolling to the end would.
        if (auto* rich = qobject_cast<QTextEdit*>(area)) {
            QTextDocument* document = rich->document();
            benchmark::DoNotOptimize(document->documentLayout()->blockBoundingRect(document->lastBlock()));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(area)) {
            plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
        }
        QApplication::processEvents();
        state.PauseTiming();
        cpu = ProcessCpuSeconds() - cpuBefore;
        peak = resident.AboveStart();
        QGuiApplication::clipboard()->clear();
        static_cast<RecordingPlatform&>(platform()).Clipboard.clear();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = cpu;
    w.FldIdentifier3->setFocus();
    QApplication::processEvents();
}
BENCHMARK(BM_PasteLines)
    ->ArgNames({"area", "lines", "width"})
    ->ArgsProduct({{0, 1, 2}, {60000}, {84}})
    ->ArgsProduct({{0, 1, 2}, {600}, {8400}})
    ->ArgsProduct({{0, 1}, {12000, 22000}, {84}})
    ->ArgsProduct({{0, 1}, {220}, {8400}})
    ->ArgsProduct({{0, 1}, {462000}, {4}})
    ->ArgsProduct({{0, 1, 2}, {600000}, {84}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    return RunAppBenchmarks(argc, argv, rec, {}, ForgetCollectionChanges);
}
