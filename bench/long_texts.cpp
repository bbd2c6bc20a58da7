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
#include "tests/support/AnotherProgramsOffer.h"
#include "ui/LineEdit.h"
#include "ui/LongTextFields.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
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

// One iteration's Ctrl+V at the end of `area` of what `offer` puts on the
// clipboard, every line laid out, as scrolling to the end would: the
// processor time and the peak above the level before it, the paste laid out
// and shown.
void PasteAtEnd(benchmark::State& state, WinCollection& w, QWidget* area, const std::function<void()>& offer,
                double& peak, double& cpu)
{
    state.PauseTiming();
    SelectRow(w, 1);
    SelectRow(w, 2);
    offer();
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
    static_cast<RecordingPlatform&>(platform()).OfferIsForeign = false;
    state.ResumeTiming();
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
        PasteAtEnd(state, w, area, [&text] {
            // Another program's text, which the application reads through
            // its platform; a build before that read Qt's clipboard.
            auto& rec = static_cast<RecordingPlatform&>(platform());
            rec.Clipboard = text;
            if (std::getenv("BENCH_QT_CLIPBOARD"))
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
            else
                OfferAsAnotherProgram(rec);  // Qt pastes nothing from an empty clipboard
        }, peak, cpu);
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


// Ctrl+V of another program's text of lines into a line field of Qt's whose
// maximum length is `units`: the peak above the level before it, for every
// unit it takes (TextMemory's cost of a QLineEdit). The default length holds
// 32,767 units; longer ones tell the same cost with less of the noise of a
// few megabytes.
void BM_PasteLineEdit(benchmark::State& state)
{
    static QWidget* window = nullptr;
    static QLineEdit* line = nullptr;
    if (!window) {
        window = new QWidget;
        line = new LineEdit(window);
        window->resize(600, 80);
        window->show();
    }
    const auto units = static_cast<std::size_t>(state.range(0));
    line->setMaxLength(static_cast<int>(units));
    const std::string& text = Lines(units / 84 + 1, 84);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        line->clear();
        line->setText(QString());  // no undo steps of the last paste
        static_cast<RecordingPlatform&>(platform()).Clipboard = text;
        OfferAsAnotherProgram(static_cast<RecordingPlatform&>(platform()));
        line->setFocus();
        QApplication::processEvents();
        PeakResident resident;
        resident.Start();
        state.ResumeTiming();
        Key(line, Qt::Key_V);
        QApplication::processEvents();
        state.PauseTiming();
        peak = resident.AboveStart();
        static_cast<RecordingPlatform&>(platform()).Clipboard.clear();
        static_cast<RecordingPlatform&>(platform()).OfferIsForeign = false;
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["bytes_per_unit"] = peak * 1e6 / static_cast<double>(line->text().size());
    line->clear();
    line->setText(QString());
    QApplication::processEvents();
}
BENCHMARK(BM_PasteLineEdit)->ArgName("units")->Arg(32767)->Arg(327670)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// HTML of `count` lines of 84 characters, as a browser's or an office
// program's copy offers it: paragraphs (form 0), the rows of a table of
// eight cells (form 1), of 28 cells of a digit each (form 2) or paragraphs
// of a digit each (form 3): an element costs much beside its characters.
QByteArray HtmlLines(std::size_t count, int64_t form)
{
    QByteArray html = "<html><body>";
    if (form == 1 || form == 2)
        html += "<table border=\"1\">";
    for (std::size_t i = 0; i < count; ++i) {
        if (form == 3) {
            html += "<p>1</p>\n";
        } else if (form == 0) {
            std::string line = std::to_string(i) + " ";
            line.resize(83, 'x');
            html += "<p>" + QByteArray::fromStdString(line) + "</p>\n";
        } else if (form == 2) {
            html += "<tr>";
            for (int cell = 0; cell < 28; ++cell)
                html += "<td>1</td>";
            html += "</tr>\n";
        } else {
            html += "<tr><td>" + QByteArray::number(static_cast<qulonglong>(i)) + "</td>";
            for (int cell = 0; cell < 7; ++cell)
                html += "<td>0.123456</td>";
            html += "</tr>\n";
        }
    }
    html += form == 1 || form == 2 ? "</table></body></html>" : "</body></html>";
    return html;
}

// Ctrl+V of an HTML offer of lines at the end of the Note, the one area
// that takes styled text: the peak above the level before it for every
// byte of the HTML (TextMemory's cost of an HTML offer), the offer itself
// held before.
void BM_PasteHtml(benchmark::State& state)
{
    WinCollection& w = Window();
    QWidget* area = w.FldInfoNotes;
    const QByteArray html = HtmlLines(static_cast<std::size_t>(state.range(1)), state.range(0));
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        PasteAtEnd(state, w, area, [&html] {
            auto* offer = new QMimeData;
            offer->setData(QStringLiteral("text/html"), html);
            QGuiApplication::clipboard()->setMimeData(offer);
        }, peak, cpu);
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = cpu;
    state.counters["bytes_per_byte"] = peak * 1e6 / static_cast<double>(html.size());
    state.counters["html_MB"] = static_cast<double>(html.size()) / 1e6;
    w.FldIdentifier3->setFocus();
    QApplication::processEvents();
}
BENCHMARK(BM_PasteHtml)
    ->ArgNames({"form", "lines"})
    ->ArgsProduct({{0}, {12000, 60000}})
    ->ArgsProduct({{1, 2}, {2000, 12000}})
    ->ArgsProduct({{3}, {120000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A repaint of a rich text area of the Note's size standing at the end of a
// table of `lines` rows (HtmlLines' form 1): the view whole (`part` 0), as a
// scroll to the end paints it, or the cursor's place below the table (1), as
// each blink of the cursor paints it.
void BM_RepaintAtTableEnd(benchmark::State& state)
{
    static QWidget* window = nullptr;
    static QTextEdit* area = nullptr;
    static int64_t shown = -1;
    if (!window) {
        window = new QWidget;
        area = new LongTextEdit(window);
        area->setGeometry(0, 0, 145, 40);
        window->resize(200, 60);
        window->show();
    }
    if (shown != state.range(0)) {
        area->setHtml(QString::fromUtf8(HtmlLines(static_cast<std::size_t>(state.range(0)), 1)));
        area->moveCursor(QTextCursor::End);
        benchmark::DoNotOptimize(area->document()->documentLayout()->documentSize());
        shown = state.range(0);
    }
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect part = state.range(1) == 0 ? area->viewport()->rect() : area->cursorRect().adjusted(-1, -1, 1, 1);
    for (auto _ : state)
        area->viewport()->repaint(part);
}
BENCHMARK(BM_RepaintAtTableEnd)
    ->ArgNames({"lines", "part"})
    ->ArgsProduct({{200, 12000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    return RunAppBenchmarks(argc, argv, rec, {}, ForgetCollectionChanges);
}
