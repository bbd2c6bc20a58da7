#include "WinCollectionFixture.h"

#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "collection/CollectionLabels.h"
#include "collection/DocumentBytes.h"
#include "settings/AppMonitor.h"
#include "specimen/ColorSwatch.h"
#include "common/ThreadPool.h"
#include "ui/WinProgress.h"
#include "support/Files.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

class OpenTest : public CollectionWindowTest {
protected:
    // A document of `version` written by the collection writer.
    std::string WriteDocument(const char* name, const std::vector<std::shared_ptr<Specimen>>& specimens,
                              int version = kCollectionVersionCurrent, const std::string& description = "")
    {
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        CollectionSettings settings;
        settings.Description = description;
        std::string error;
        EXPECT_TRUE(SaveCollectionDocument(path, version, specimens, settings, error)) << error;
        return path;
    }

    // A document of `count` measured specimens.
    std::string WriteMany(const char* name, int count)
    {
        std::vector<std::shared_ptr<Specimen>> many;
        for (int i = 0; i < count; ++i)
            many.push_back(Measured("s" + std::to_string(i)));
        return WriteDocument(name, many);
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        Put(path, std::string(bytes.begin(), bytes.end()));
    }

    // `threads`, when given: the read is begun as a new window's is, on those threads.
    WinCollection* Open(const std::string& path, const CollectionReadThreads* threads = nullptr)
    {
        WinCollection* w = NewWindow("Opened");
        w->ResetListModified();
        std::unique_ptr<BegunCollectionRead> begun;
        if (threads)
            begun = BegunCollectionRead::Begin(path, WinCollection::OpeningConditions(), threads);
        w->OpenCollection(QString::fromStdString(path), std::move(begun));
        return w;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(OpenTest, AWrittenDocumentOpensWithItsSpecimensListedAndTheFirstShown)
{
    auto a = Measured("first", 3, 0.4);
    a->Material = "paper";
    const std::string path = WriteDocument("three.vantorel", {a, Measured("second"), Measured("third", 0)},
                                           kCollectionVersionCurrent, "the note");
    WinCollection* w = Open(path);

    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(RowIndices(*w), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(w->RowCount(), 3);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "3 specimens");
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(w->FldMaterial->text(), "paper");
    EXPECT_EQ(w->FldDescription->toPlainText(), "the note");
    EXPECT_EQ(w->Description(), "the note");
    EXPECT_TRUE(w->ListModel()->Swatch(0).isValid());
    EXPECT_TRUE(w->Collection().spec[0]->Data1nmAvailable);
    EXPECT_GT(w->Collection().spec[0]->Yt, 0.0);
    EXPECT_TRUE(w->EnableSave);
    EXPECT_TRUE(w->EnableSaveAs);
    EXPECT_FALSE(w->ListModified());
    ASSERT_FALSE(application->RecentCollections.empty());
    EXPECT_EQ(application->RecentCollections.front().string(), path);
    EXPECT_FALSE(WinProgress::Instance()->isVisible());
    EXPECT_TRUE(WinProgress::Instance()->TxtMessage->text().isEmpty());
}

// The selection of the first row shows it: its values are put in the panel
// once, not again for the same row.
TEST_F(OpenTest, TheFirstRowIsShownOnceWithItsValues)
{
    const std::string path = WriteDocument("two.vantorel", {Measured("first", 3, 0.4), Measured("second")});
    WinCollection* w = NewWindow("Opened");
    w->ResetListModified();
    int fillings = 0;
    const QObject counting;
    QObject::connect(w->LstColorimetry->model(), &QAbstractItemModel::modelReset, &counting, [&fillings] { ++fillings; });
    ASSERT_TRUE(w->OpenCollection(QString::fromStdString(path)));

    EXPECT_EQ(fillings, 1);
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(w->FldIdentifier1->text(), "first");
    ASSERT_GT(w->LstColorimetry->rowCount(), 2);
    EXPECT_EQ(w->LstColorimetry->item(0, 0)->text(), "Colorimetry");
}

// The frames' clock of the progress window, put in place for one test: it
// stands still, or moves a frame at every reading.
qint64 gFrameClock = 0;
qint64 gFrameStep = 0;
int gFrameReadings = 0;
qint64 TestFrameClock()
{
    ++gFrameReadings;
    return gFrameClock += gFrameStep;
}
struct FrameClockInPlace {
    explicit FrameClockInPlace(qint64 step)
    {
        gFrameClock = 0;
        gFrameStep = step;
        gFrameReadings = 0;
        WinProgress::FrameClockMs = &TestFrameClock;
    }
    ~FrameClockInPlace() { WinProgress::FrameClockMs = &WinProgress::SteadyMs; }
    FrameClockInPlace(const FrameClockInPlace&) = delete;
    FrameClockInPlace& operator=(const FrameClockInPlace&) = delete;
};

// The bar is given a value, and the window drawn, only when a frame has
// passed as the records go, and at the last record: not at every record, at
// each of which Qt's bar would draw itself again whenever it moves. The
// read's pieces are all computed on the window's thread, whose progress is
// the bar's: with the process's pool, a busy machine let the others finish
// every piece but the window's own, and the bar had only the end to show.
TEST_F(OpenTest, TheProgressBarIsGivenAValueAndDrawnOnlyWhenAFrameHasPassedAndAtTheLastRecord)
{
    const std::string path = WriteMany("many.vantorel", 3000);
    ThreadPool none(0);
    const CollectionReadThreads pieces{.Threads = 4, .Pool = &none};
    struct Case {
        const char* clock;
        qint64 step;
    };
    for (const Case c : {Case{"standing still", 0}, Case{"a frame at every reading", WinProgress::kFrameMs}}) {
        SCOPED_TRACE(c.clock);
        const FrameClockInPlace clock(c.step);
        WinProgress::Instance()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WinProgress::Instance()));
        QProgressBar* bar = WinProgress::Instance()->ProgressBar1;
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter, message;
        bar->installEventFilter(&counter);
        WinProgress::Instance()->TxtMessage->installEventFilter(&message);
        std::vector<int> values;
        const auto connection =
            QObject::connect(bar, &QProgressBar::valueChanged, [&values](int v) { values.push_back(v); });
        WinCollection* w = Open(path, &pieces);
        QObject::disconnect(connection);
        bar->removeEventFilter(&counter);
        WinProgress::Instance()->TxtMessage->removeEventFilter(&message);

        EXPECT_EQ(w->RowCount(), 3000);
        // Rising to the record count (0 is news only when the bar held another value).
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), 3000);
        EXPECT_EQ(bar->maximum(), 3000);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        // One drawing a frame that passed on the clock, the first as the
        // window is shown and the last at the last record.
        const qint64 frames = gFrameClock / WinProgress::kFrameMs + 3;
        EXPECT_LE(static_cast<qint64>(values.size()), frames);
        EXPECT_GE(message.paints, 1);
        EXPECT_LE(message.paints, frames);
        EXPECT_LE(counter.paints, frames);
        // Where frames pass, the bar is given the records' count as they go.
        if (c.step > 0) {
            EXPECT_GT(values.size(), 3u);
        }
        // The clock is asked about once a hundredth of the records, not at each.
        EXPECT_LE(gFrameReadings, 2 * 100 + 10);
    }
}

// The bar counts the records whose colorimetry is done, not those read: with
// the records read and computed on a pool of the read's own, it stays behind
// them and is full only at the end.
TEST_F(OpenTest, TheProgressBarNeverShowsMoreThanTheRecordsWhoseColorimetryIsDone)
{
    const std::string path = WriteMany("held.vantorel", 3000);

    std::atomic<std::size_t> computed{0};
    ThreadPool three(3);
    const CollectionReadThreads four{.Threads = 4, .Pool = &three, .Computed = &computed};
    QProgressBar* bar = WinProgress::Instance()->ProgressBar1;
    std::vector<int> values;
    std::size_t ahead = 0;  // values given beyond the specimens computed
    const auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        ahead += static_cast<std::size_t>(v) > computed.load();
    });
    WinCollection* w = Open(path, &four);
    QObject::disconnect(connection);

    EXPECT_EQ(w->RowCount(), 3000);
    EXPECT_EQ(computed.load(), 3000u);
    EXPECT_EQ(ahead, 0u);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 3000);
    EXPECT_EQ(bar->maximum(), 3000);
}

// A window handed the read of another file refuses it before reading
// anything: its caller is at fault.
TEST_F(OpenTest, AReadBegunForAnotherFileIsRefused)
{
    const std::string mine = WriteMany("mine.vantorel", 3);
    const std::string other = WriteMany("other.vantorel", 5);
    WinCollection* w = NewWindow("Opened");
    EXPECT_THROW(w->OpenCollection(QString::fromStdString(mine),
                                   BegunCollectionRead::Begin(other, WinCollection::OpeningConditions())),
                 std::invalid_argument);
    EXPECT_EQ(w->RowCount(), 0);
    EXPECT_TRUE(w->Collection().spec.empty());
}

// Every open's first drawing of the bar shows it empty, the second open's
// too, though the first left it full, and so does one begun while the
// window still shows a full bar.
TEST_F(OpenTest, EveryOpenDrawsTheBarEmptyFirst)
{
    const std::string path = WriteMany("twice.vantorel", 1500);

    WinProgress::Instance()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WinProgress::Instance()));
    QProgressBar* bar = WinProgress::Instance()->ProgressBar1;
    bar->setRange(0, 1500);
    bar->setValue(1500);
    QCoreApplication::processEvents();
    struct FirstPaint : QObject {
        QProgressBar* bar = nullptr;
        bool seen = false;
        int minimum = 0, maximum = 0, value = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !seen) {
                seen = true;
                minimum = bar->minimum();
                maximum = bar->maximum();
                value = bar->value();
            }
            return false;
        }
    };
    for (int open = 1; open <= 2; ++open) {
        FirstPaint first;
        first.bar = bar;
        bar->installEventFilter(&first);
        WinCollection* w = Open(path);
        bar->removeEventFilter(&first);
        EXPECT_EQ(w->RowCount(), 1500) << open;
        EXPECT_TRUE(first.seen) << open;
        // Qt draws a range of 0..0 as busy, full in most styles.
        EXPECT_LT(first.minimum, first.maximum) << open;
        EXPECT_EQ(first.value, first.minimum) << open;
        EXPECT_EQ(bar->value(), bar->maximum()) << open;
    }
}

// A window made for a document is shown once it holds the specimens: nothing
// of it is drawn while the Progress window is up (the empty window would be
// drawn there, and again once filled), and the event loop draws it after.
TEST_F(OpenTest, AWindowMadeForADocumentIsDrawnOnlyOnceItHoldsTheSpecimens)
{
    const std::string path = WriteMany("shown once.vantorel", 1500);
    struct Paints : QObject {
        int during = 0;  // while the Progress window is shown
        int after = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* widget = qobject_cast<QWidget*>(o);
            if (e->type() != QEvent::Paint || !widget || !qobject_cast<WinCollection*>(widget->window()))
                return false;
            ++(WinProgress::Instance()->isVisible() ? during : after);
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    WinCollection* w = application->OpenDocumentInNewWindow(QString::fromStdString(path), "shown once");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->RowCount(), 1500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.after >= 1; }, 5000));
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(paints.during, 0);
    w->close();
}

// The rows of an opened document take their swatches in one change of the
// list, and so do all rows when the swatches are worked out again: a change a
// row costs the list's views a pass each.
TEST_F(OpenTest, RowsTakeTheirSwatchesInOneChangeOfTheList)
{
    const std::string path =
        WriteDocument("three.vantorel", {Measured("dark", 3, 0.1), Measured("mid"), Measured("light", 3, 0.9)});
    WinCollection* w = NewWindow("Opened");
    w->ResetListModified();
    std::vector<std::pair<int, int>> changes;  // the rows of each change of the swatch column
    QObject::connect(w->ListModel(), &QAbstractItemModel::dataChanged,
                     [&changes](const QModelIndex& from, const QModelIndex& to) {
                         if (from.column() == 0)
                             changes.emplace_back(from.row(), to.row());
                     });
    ASSERT_TRUE(w->OpenCollection(QString::fromStdString(path)));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}}));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(w->ListModel()->Swatch(r), SpecModule::ColorBoxColor(*w->Collection().spec[static_cast<std::size_t>(w->RowSpecIndex(r))], AppMonitor())) << r;

    changes.clear();
    w->UpdateListColorBoxes();
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}}));
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(w->ListModel()->Swatch(r).isValid()) << r;
}

// The opened window is drawn once by the event loop after the read, not a
// first time at once as its first row is shown and again afterwards.
TEST_F(OpenTest, TheOpenedWindowIsLeftToTheEventLoopToDraw)
{
    const std::string path = WriteDocument("drawn once.vantorel", {Measured("a"), Measured("b")});
    WinCollection* w = NewWindow("Opened");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    struct AfterTheRead : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint && !WinProgress::Instance()->isVisible();
            return false;
        }
    } list, patch;
    w->LstId->viewport()->installEventFilter(&list);
    w->ColorPatch1->installEventFilter(&patch);
    ASSERT_TRUE(w->OpenCollection(QString::fromStdString(path)));
    EXPECT_EQ(list.paints, 0);
    EXPECT_EQ(patch.paints, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.paints >= 1 && patch.paints >= 1; }, 5000))
        << list.paints << " " << patch.paints;
    w->LstId->viewport()->removeEventFilter(&list);
    w->ColorPatch1->removeEventFilter(&patch);
}

// The read runs without the event loop: the progress window's first drawing
// waits for the window system's word that it is on the screen, so that it is
// drawn, message and bar, while the records are read.
TEST_F(OpenTest, TheProgressWindowIsDrawnDuringTheReadBeforeTheEventLoopRuns)
{
    // Enough records, read on one thread, for the read to last some frames
    // however fast the machine.
    constexpr int kRecords = 100000;
    const CollectionReadThreads one{.Threads = 1};
    const std::string path = WriteMany("drawn.vantorel", kRecords);

    WinProgress* progress = WinProgress::Instance();
    progress->hide();
    QCoreApplication::processEvents();
    ASSERT_FALSE(progress->testAttribute(Qt::WA_Mapped));
    QProgressBar* bar = progress->ProgressBar1;
    QImage midway;
    bool shownMidway = false;
    int drawn = 0;  // the value of the drawing on the screen when grabbed
    int previous = 0;
    const auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        // A value given as the window is drawn: on the screen is the drawing
        // of a frame before, grabbed once it shows a good part of the bar filled.
        const int before = std::exchange(previous, v);
        if (!midway.isNull() || before < kRecords / 10 || before >= kRecords * 3 / 4)
            return;
        drawn = before;
        shownMidway = progress->windowHandle()->isExposed();
        midway = progress->windowHandle()->screen()->grabWindow(progress->winId()).toImage();
    });
    Open(path, &one);
    QObject::disconnect(connection);

    // The window system's word was waited for, before the first record.
    EXPECT_TRUE(shownMidway);
    ASSERT_FALSE(midway.isNull());
    const QRect barArea(bar->mapTo(progress, QPoint(0, 0)), bar->size());
    const QRect text(progress->TxtMessage->mapTo(progress, QPoint(0, 0)), progress->TxtMessage->size());
    const QColor background = midway.pixelColor(barArea.left() - 5, barArea.center().y());
    EXPECT_EQ(background, QColor(Qt::white));
    // The bar filled as far as the value drawn, the rest not: two colours,
    // neither the background.
    const double part = static_cast<double>(drawn) / kRecords;
    const QColor filled =
        midway.pixelColor(barArea.left() + static_cast<int>(barArea.width() * part / 2), barArea.center().y());
    const QColor empty =
        midway.pixelColor(barArea.left() + static_cast<int>(barArea.width() * (part + 1) / 2), barArea.center().y());
    EXPECT_NE(filled, empty);
    EXPECT_NE(filled, background);
    // The message's letters are there.
    int ink = 0;
    for (int x = text.left(); x <= text.right(); ++x)
        for (int y = text.top(); y <= text.bottom(); ++y)
            ink += midway.pixelColor(x, y) != background;
    EXPECT_GT(ink, 50);
}

TEST_F(OpenTest, EveryWrittenVersionOpensTheSameRows)
{
    struct Case {
        int version;
        const char* file;
        const char* description;
    } cases[] = {{kCollectionVersionCurrent, "v50.vantorel", "note"},
                 {kCollectionVersion3, "v32.vt3", "note"},
                 {kCollectionVersion2, "v2.vtc", ""}};  // version 2 has no note
    for (const Case& c : cases) {
        const std::string path = WriteDocument(c.file, {Measured("x", 4), Measured("y", 1)}, c.version, "note");
        WinCollection* w = Open(path);
        EXPECT_TRUE(rec.Messages.empty()) << c.version;
        EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"x", "y"})) << c.version;
        EXPECT_EQ(w->Collection().spec[0]->Type, 4) << c.version;
        EXPECT_EQ(w->FldDescription->toPlainText().toStdString(), c.description) << c.version;
    }
}

TEST_F(OpenTest, SpecimensTakeTheWindowsConditions)
{
    auto s = Measured("s");
    s->observer = 0;
    const std::string path = WriteDocument("one.vantorel", {s});
    WinCollection* w = NewWindow("Opened");
    w->Collection().Conditions.observerindex = 1;
    w->Collection().Conditions.LuminanceAmbient = 64;
    w->OpenCollection(QString::fromStdString(path));
    ASSERT_EQ(w->Collection().spec.size(), 1u);
    EXPECT_EQ(w->Collection().spec[0]->observer, 1);
    EXPECT_EQ(w->Collection().spec[0]->CIECAM02La, 64);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "1 specimen");
}

TEST_F(OpenTest, AnEmptyDocumentListsNothingButKeepsItsNote)
{
    const std::string path = WriteDocument("empty.vantorel", {}, kCollectionVersion3, "empty one");
    WinCollection* w = Open(path);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(w->ListModel()->rowCount(), 0);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "0 specimens");
    EXPECT_EQ(w->Description(), "empty one");
    EXPECT_FALSE(w->EnableSave);
    EXPECT_FALSE(w->EnableSaveAs);
}

TEST_F(OpenTest, ADamagedDocumentKeepsTheSpecimensReadBeforeTheDamageWithoutAFile)
{
    const std::string good = WriteDocument("good.vantorel", {Measured("a"), Measured("b"), Measured("c")}, kCollectionVersionCurrent, "note");
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 20u);

    auto truncated = bytes;
    truncated.resize(bytes.size() - 7);
    auto tooMany = bytes;
    tooMany[5] = 5;  // two records more than the file holds
    auto oversized = bytes;
    // The last record's sample count, just before its 36 samples: 3002.
    const std::size_t numData = bytes.size() - 36 * 4 - 2;
    ASSERT_EQ(oversized[numData + 1], 36);
    oversized[numData] = 0x0B;
    oversized[numData + 1] = 0xBA;
    auto unknownVersion = bytes;
    unknownVersion[1] = 4;
    const std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 3);

    const std::string readError = "An error was encountered reading the file";
    const std::string keptTwo = readError + "\n\nThe 2 specimens read before the error are kept "
                                            "in a collection without a file: use Save As to keep them under a new name.";
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
        std::vector<std::string> kept;
        std::string message, label;
    } cases[] = {
        {"truncated", truncated, {"a", "b"}, keptTwo, "2 specimens"},
        {"count", tooMany, {"a", "b", "c"},
         readError + "\n\nThe 3 specimens read before the error are kept in a collection without a file: use Save "
                     "As to keep them under a new name.",
         "3 specimens"},
        {"3002 samples", oversized, {"a", "b"}, keptTwo, "2 specimens"},
        {"version 4", unknownVersion, {}, readError, "0 Specimens"},
        {"header", headerOnly, {}, readError, "0 Specimens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.Messages.clear();
        const std::string path = dir.filePath(QString::fromUtf8(c.name)).toStdString();
        WriteBytes(path, c.content);
        WinCollection* w = NewWindow("Opened");
        w->ResetListModified();
        EXPECT_EQ(w->OpenCollection(QString::fromStdString(path)), !c.kept.empty());
        const auto n = static_cast<int64_t>(c.kept.size());
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(RowIds(*w), c.kept);
        EXPECT_EQ(w->RowCount(), n);
        EXPECT_EQ(w->TxtTotalSpecimens->text().toStdString(), c.label);
        // The damaged file can never be saved over: the window has none.
        EXPECT_TRUE(w->CollectionFile().isEmpty());
        EXPECT_EQ(w->EnableSaveAs, n > 0);
        EXPECT_EQ(w->ListModified(), n > 0);
        EXPECT_EQ(w->SelectedRows().size(), n > 0 ? 1u : 0u);
        EXPECT_FALSE(WinProgress::Instance()->isVisible());
        if (n > 0) {
            EXPECT_EQ(w->Description(), "note");
        }
    }
    EXPECT_EQ(DamagedDocumentMessage(2),
              "An error was encountered reading the file\n\nThe 2 specimens read before the error are kept "
              "in a collection without a file: use Save As to keep them under a new name.");
}

// From the menu, a document that yields nothing leaves no window; one that
// yields some opens them in a window without a file, which Save As saves.
TEST_F(OpenTest, TheKeptSpecimensAreSavedUnderANewNameAndTheDamagedFileStays)
{
    const std::string good = WriteDocument("good.vantorel", {Measured("a"), Measured("b")});
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string damaged = dir.filePath("damaged.vantorel").toStdString();
    ASSERT_GT(bytes.size(), 20u);
    bytes.erase(bytes.end() - 7, bytes.end());  // the second record cut short
    WriteBytes(damaged, bytes);
    const std::string nothing = dir.filePath("nothing.vantorel").toStdString();
    WriteBytes(nothing, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3));

    const auto before = windowRegistry().windowsOf<WinCollection>().size();
    EXPECT_EQ(application->OpenDocumentInNewWindow(QString::fromStdString(nothing), "nothing"), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windowRegistry().windowsOf<WinCollection>().size(), before);

    WinCollection* w = application->OpenDocumentInNewWindow(QString::fromStdString(damaged), "damaged");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(RowIds(*w), std::vector<std::string>{"a"});
    const std::string saved = dir.filePath("kept.vantorel").toStdString();
    rec.FileAnswers.push_back(saved);
    w->_FileSave_Action();  // no file: asks for a name
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    CollectionDocument doc;
    std::string error;
    ASSERT_TRUE(ReadCollectionDocumentFile(saved, doc, error)) << error;
    ASSERT_EQ(doc.Specimens.size(), 1u);
    EXPECT_EQ(doc.Specimens[0]->Id1, "a");
    std::vector<uint8_t> after;
    {
        std::ifstream in(damaged, std::ios::binary);
        after.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(after, bytes);
    EXPECT_FALSE(w->ListModified());
    w->close();
}

// Our writer stores a specimen without samples; it opens with its metadata,
// shows no colour values, and copies and pastes back.
TEST_F(OpenTest, ASpecimenWithoutSamplesOpensAndPastesWithItsMetadata)
{
    auto empty = std::make_shared<Specimen>();
    empty->Id1 = "no spectrum";
    empty->Material = "paper";
    empty->Type = 3;
    const std::string path = WriteDocument("empty record.vantorel", {empty, Measured("b")});
    WinCollection* w = Open(path);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"no spectrum", "b"}));
    EXPECT_EQ(w->Collection().spec[0]->Material, "paper");
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(w->LstColorimetry->rowCount(), 2);  // the header rows alone
    w->UpdateSpectrumGraph();
    EXPECT_TRUE(w->SpectrumGraph->DataGroups.empty());  // no curve of zeros
    for (int c = 2; c + 1 < w->ListModel()->columnCount(); ++c)
        EXPECT_EQ(w->ListModel()->Cell(0, c).toStdString(), "") << "column " << c;

    ASSERT_TRUE(w->LstId->_EditCopy_Action());
    WinCollection* to = NewWindow("To");
    ASSERT_TRUE(to->LstId->_EditPaste_Action());
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(RowIds(*to), std::vector<std::string>{"no spectrum"});
    EXPECT_EQ(to->Collection().spec[0]->Material, "paper");
    EXPECT_EQ(to->Collection().spec[0]->NumData, 0);
}

// Specimens the machine has no memory for are refused before any is made,
// with both messages, and the window stays empty.
TEST_F(OpenTest, ADocumentTooBigForTheMachineShowsBothMessagesAndOpensNothing)
{
    DocumentBytes crafted;
    crafted.header(50, 100000, "").oneSampleRecordsV50(100000);
    const std::string path = dir.filePath("crafted.vantorel").toStdString();
    WriteBytes(path, crafted.b);
    const CollectionReadThreads machine{.MemoryBytes = uint64_t{64} << 20};
    WinCollection* w = Open(path, &machine);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"** Error ** Unable to allocate specimen storage.",
                                                             "There is not enough memory to open the collection."}));
    EXPECT_EQ(w->ListModel()->rowCount(), 0);
    EXPECT_TRUE(w->Collection().spec.empty());
    EXPECT_EQ(w->RowCount(), 0);
    EXPECT_FALSE(WinProgress::Instance()->isVisible());
}

// The Progress window is shown before the window for the document is made,
// so that the window manager maps it meanwhile: already with the document's
// message and an empty bar. A missing file shows it not at all, and gets no
// window.
TEST_F(OpenTest, TheProgressWindowIsShownBeforeTheDocumentsWindowIsMade)
{
    const std::string path = WriteMany("ahead.vantorel", 1500);
    WinProgress* progress = WinProgress::Instance();
    struct Watch : QObject {
        WinProgress* progress = nullptr;
        bool made = false;  // the document's window began to be made
        bool shownThen = false;
        QString messageThen;
        int valueThen = -1, maximumThen = -1;
        int shows = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o == progress)
                ++shows;
            auto* widget = qobject_cast<QWidget*>(o);
            if (!made && e->type() == QEvent::ChildAdded && widget && qobject_cast<WinCollection*>(widget->window())) {
                made = true;
                shownThen = progress->isVisible();
                messageThen = progress->TxtMessage->text();
                valueThen = progress->ProgressBar1->value();
                maximumThen = progress->ProgressBar1->maximum();
            }
            return false;
        }
    };
    for (const bool exists : {true, false}) {
        progress->hide();
        Watch watch;
        watch.progress = progress;
        qApp->installEventFilter(&watch);
        WinCollection* w = application->OpenDocumentInNewWindow(
            exists ? QString::fromStdString(path) : dir.filePath(QStringLiteral("gone.vantorel")), QString());
        qApp->removeEventFilter(&watch);
        ASSERT_EQ(watch.made, exists);
        if (exists) {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->RowCount(), 1500);
            EXPECT_TRUE(watch.shownThen);
            EXPECT_EQ(watch.messageThen, QStringLiteral("Opening collection: ahead.vantorel"));
            EXPECT_EQ(watch.valueThen, 0);
            EXPECT_EQ(watch.maximumThen, 1);
            EXPECT_EQ(watch.shows, 1);
            w->close();
        } else {
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(watch.shows, 0);
            EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The spectral file does not exist"});
        }
        EXPECT_FALSE(progress->isVisible()) << exists;
    }
}

// A document opened in a new window is read, beside the window's making,
// under the conditions the window reads under once it is made.
TEST_F(OpenTest, ANewWindowsDocumentIsReadUnderTheWindowsOwnConditions)
{
    application->CollObserver = 1;
    application->CollIlluminant = 29;
    application->grgbname = "sRGB";
    application->ginvgamma = 1 / 2.2;
    application->CollSpecDrawWithSpecimenColor = true;
    std::vector<std::shared_ptr<Specimen>> many;
    for (int i = 0; i < 1500; ++i)
        many.push_back(Measured("s" + std::to_string(i), 3, 0.2 + 0.5 * i / 1500));
    const std::string path = WriteDocument("conditions.vantorel", many);
    WinCollection* opened = application->OpenDocumentInNewWindow(QString::fromStdString(path), "opened");
    ASSERT_NE(opened, nullptr);
    // Begun as the application begins it, side by side whatever the machine.
    const CollectionReadThreads four{.Threads = 4};
    WinCollection* sideBySide = Open(path, &four);
    WinCollection* later = Open(path);
    ASSERT_EQ(later->Collection().spec.size(), 1500u);
    for (const WinCollection* begun : {opened, sideBySide}) {
        ASSERT_EQ(begun->Collection().spec.size(), 1500u);
        for (std::size_t i = 0; i < 1500; i += 149) {
            const Specimen& got = *begun->Collection().spec[i];
            const Specimen& want = *later->Collection().spec[i];
            // Asked for as a reader of the row's values and the display colour asks.
            got.CompleteColorimetry();
            want.CompleteColorimetry();
            EXPECT_EQ(got.observer, 1);
            EXPECT_TRUE(got.DrawWithSpecColor);
            EXPECT_EQ(got.Xt, want.Xt) << i;
            EXPECT_EQ(got.Derived().Lstar, want.Derived().Lstar) << i;
            EXPECT_EQ(got.Derived().bstar, want.Derived().bstar) << i;
            EXPECT_EQ(got.SpecColor, want.SpecColor) << i;
        }
    }
    opened->close();
}

TEST_F(OpenTest, AMissingFileIsReported)
{
    WinCollection* w = Open(dir.filePath("gone.vantorel").toStdString());
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The spectral file does not exist"});
    EXPECT_EQ(w->ListModel()->rowCount(), 0);
}

// A sample the file holds that is not a finite number reads as 0: the
// window holds every specimen with finite values and one message names those
// concerned. The collection is no longer what the file holds: modified and
// without a file, so Save asks for a name and the file keeps its NaN. In a
// damaged file the damage's message, with its count, comes first.
TEST_F(OpenTest, ASampleThatIsNotAFiniteNumberIsReadAsZeroAndNeverSavedOverTheFile)
{
    const std::string good = WriteDocument("good.vantorel", {Measured("a"), Measured("b"), Measured("c")});
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The last record's 36 samples end the file: its third one becomes NaN.
    auto nan = bytes;
    const std::size_t third = bytes.size() - 34 * 4;
    for (std::size_t b = 0; b < 4; ++b)
        nan[third + b] = std::vector<uint8_t>{0x7F, 0xC0, 0, 0}[b];
    auto cut = nan;
    cut[5] = 4;  // one record more than the file holds

    const std::string notice = "The document holds spectral values that are not numbers or are infinite; they "
                               "were read as 0 in 1 specimen (\"c\").";
    for (const auto& [name, content, whole] : {std::tuple{"nan.vantorel", nan, true},
                                               std::tuple{"cut.vantorel", cut, false}}) {
        SCOPED_TRACE(name);
        rec.Messages.clear();
        rec.FileRequests.clear();
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        WriteBytes(path, content);
        WinCollection* w = NewWindow("Opened");
        w->ResetListModified();
        EXPECT_TRUE(w->OpenCollection(QString::fromStdString(path)));
        // The window has no file: said once, by the damage's message when there is one.
        std::vector<std::string> said;
        if (!whole)
            said.push_back(DamagedDocumentMessage(3));
        said.push_back(whole ? notice + "\n\nThe 3 specimens read are kept in a collection without a file: use "
                                        "Save As to keep them under a new name."
                             : notice);
        EXPECT_EQ(rec.MessageTexts(), said);
        for (const auto& m : rec.Messages)
            EXPECT_EQ(m.Dialog.Explanation, path);
        EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"a", "b", "c"}));
        const Specimen& c = *w->Collection().spec.at(2);
        EXPECT_EQ(c.DataOriginal[2], 0.0);
        EXPECT_EQ(c.DataOriginal[3], static_cast<double>(static_cast<float>(Measured("c")->DataOriginal[3])));
        EXPECT_TRUE(std::isfinite(c.Yt));
        EXPECT_TRUE(std::isfinite(c.Derived().SumSpectrum));
        EXPECT_TRUE(w->ListModified());
        EXPECT_TRUE(w->CollectionFile().isEmpty());

        // Save asks for a name; cancelled, it writes nothing.
        w->_FileSave_Action();
        ASSERT_EQ(rec.FileRequests.size(), 1u);
        EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), content);
        EXPECT_TRUE(w->ListModified());
    }
}

// Of an opened document's rows only those shown have their swatches worked
// out; a row scrolled into view shows the colour it would have had at the
// open, under the open's monitor, and an edit first works out every swatch
// still due from the values before it.
TEST_F(OpenTest, ASwatchIsWorkedOutWhenItsRowIsFirstShownAsAtTheOpen)
{
    MonitorProfile& monitor = *appMonitorProfile();
    const MonitorProfile saved = monitor;
    monitor.SetMonitorSRGB();
    std::vector<std::shared_ptr<Specimen>> many;
    for (int i = 0; i < 200; ++i)
        many.push_back(Measured("s" + std::to_string(i), 3, 0.05 + 0.9 * i / 199.0));
    WinCollection* w = Open(WriteDocument("many.vantorel", many));
    ASSERT_EQ(w->RowCount(), 200);
    const MonitorProfile atOpen = AppMonitor();
    const auto expected = [&](int r) {
        return SpecModule::ColorBoxColor(*w->Collection().spec.at(static_cast<std::size_t>(w->RowSpecIndex(r))), atOpen);
    };
    const auto due = [&](int r) { return w->Collection().Rows.at(static_cast<std::size_t>(r)).SwatchDue; };
    const auto shown = [&](int r) {
        return w->ListModel()->data(w->ListModel()->index(r, 0), Qt::BackgroundRole).value<QColor>();
    };
    const auto rowsInView = [&] {
        w->LstId->viewport()->repaint();
        const int first = w->LstId->rowAt(0);
        int last = w->LstId->rowAt(w->LstId->viewport()->height() - 1);
        return std::pair(first, last < 0 ? w->RowCount() - 1 : last);
    };
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    const auto [top, topEnd] = rowsInView();
    ASSERT_EQ(top, 0);
    ASSERT_GT(topEnd, 3);
    ASSERT_LT(topEnd, 150);
    for (int r = top; r <= topEnd; ++r) {
        EXPECT_FALSE(due(r)) << r;
        EXPECT_EQ(shown(r), expected(r)) << r;
    }
    EXPECT_NE(expected(top), expected(topEnd));
    EXPECT_TRUE(due(199));

    // A monitor changed since the open does not reach the rows still due.
    monitor.MonWhite = {96.4212, 100.0, 82.5188};
    ASSERT_NE(SpecModule::ColorBoxColor(*w->Collection().spec.at(199), monitor), expected(199));
    w->LstId->scrollToBottom();
    const auto [bottom, bottomEnd] = rowsInView();
    ASSERT_EQ(bottomEnd, 199);
    for (int r = bottom; r <= bottomEnd; ++r) {
        EXPECT_FALSE(due(r)) << r;
        EXPECT_EQ(shown(r), expected(r)) << r;
    }

    const int middle = 100;
    ASSERT_TRUE(due(middle));
    const QColor beforeEdit = expected(middle);
    w->Session().EditRows({middle}, [](Specimen& s) { s.Xt *= 0.5; });
    for (int r = 0; r < w->RowCount(); ++r)
        ASSERT_FALSE(due(r)) << r;
    EXPECT_EQ(w->ListModel()->Swatch(middle), beforeEdit);
    monitor = saved;
    w->Session().SetModified(false);
}
