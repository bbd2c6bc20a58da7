// The progress window as the X server shows it under a window manager, during
// the open of 100,000 records with every core of the machine kept busy beside
// it, and the clicks given meanwhile.
#include "Desktop.h"

#include "collection/CollectionDocument.h"
#include "collection/WinCollectionFixture.h"
#include "support/TempFolder.h"
#include "ui/WinProgress.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

constexpr int kRecords = 100000;

// What a picture of the progress window shows.
struct Seen {
    bool message = false; // the message's letters on the white background
    double filled = -1;   // the part of the bar drawn filled; -1: no bar to be seen
};

Seen Look(const QImage& picture)
{
    Seen seen;
    WinProgress* p = WinProgress::Instance();
    if (picture.isNull() || picture.size() != p->size())
        return seen;
    const QRect text(p->TxtMessage->mapTo(p, QPoint(0, 0)), p->TxtMessage->size());
    const QRect bar(p->ProgressBar1->mapTo(p, QPoint(0, 0)), p->ProgressBar1->size());
    const QColor white(Qt::white);
    if (picture.pixelColor(bar.left() - 5, bar.center().y()) != white)
        return seen; // not drawn (black) or drawn over
    int ink = 0;
    for (int x = text.left(); x <= text.right(); ++x)
        for (int y = text.top(); y <= text.bottom(); ++y)
            ink += picture.pixelColor(x, y) != white;
    seen.message = ink > 50;
    // Inside the frame, from the left: the filled colour up to where it
    // ends. Known from the palette, not taken from the bar's right end, which
    // a bar all but full has filled too.
    const int y = bar.center().y();
    const QColor done = p->ProgressBar1->palette().highlight().color();
    int x = bar.left() + 3;
    while (x < bar.right() - 3 && picture.pixelColor(x, y) == done)
        ++x;
    seen.filled = double(x - bar.left() - 3) / (bar.width() - 6);
    return seen;
}

// The progress window as the X server has it now.
QImage OnTheScreen()
{
    WinProgress* p = WinProgress::Instance();
    return p->windowHandle()->screen()->grabWindow(p->winId()).toImage();
}

class ProgressOnTheDesktop : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        // Never shown yet in this process, or hidden since: its first show.
        WinProgress::Instance()->hide();
        desktop::RunFor(100);
        std::vector<std::shared_ptr<Specimen>> specimens;
        const std::shared_ptr<Specimen> s = Measured("patch");
        specimens.assign(kRecords, s);
        path = (folder / "many.vantorel").string();
        std::string error;
        ASSERT_TRUE(SaveCollectionDocument(path, kCollectionVersionCurrent, specimens, {}, error)) << error;
    }
    // The collection window the document opens in, on the screen.
    WinCollection* ShownWindow()
    {
        WinCollection* w = NewWindow("many");
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    TempFolder folder{"desktop"};
    std::string path;
};

} // namespace

// Right after its first drawing, before a record is read, and halfway
// through the read, the X server shows the window's message and bar, though
// sixteen busy processes share the machine with the window manager.
TEST_F(ProgressOnTheDesktop, ShowsItsMessageAndBarFromTheFirstRecordOfAnOpenBesideBusyProcesses)
{
    WinCollection* w = ShownWindow();
    QProgressBar* bar = WinProgress::Instance()->ProgressBar1;
    QImage first, halfway, last;
    bool shownFirst = false;
    // Due at once, but no timer runs inside the step (the measuring ticks).
    bool ticked = false, tickedBeforeTheRead = true;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticked = true; });
    tick.start(0);
    const auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        // The bar is given a value only when it is drawn, once a frame.
        if (v >= 1 && first.isNull()) {
            tickedBeforeTheRead = ticked;
            shownFirst = WinProgress::Instance()->windowHandle()->isExposed();
            first = OnTheScreen();
        }
        if (v >= kRecords / 2 && halfway.isNull())
            halfway = OnTheScreen();
        else if (!halfway.isNull())
            last = OnTheScreen();
    });
    {
        desktop::BusyProcesses busy(16);
        ASSERT_TRUE(w->OpenCollection(QString::fromStdString(path)));
    }
    QObject::disconnect(connection);
    EXPECT_EQ(w->RowCount(), kRecords);

    // The window system's word that the window is shown was heard before
    // the read, not left until after it, and no timer ran meanwhile.
    EXPECT_TRUE(shownFirst);
    EXPECT_FALSE(tickedBeforeTheRead);
    const Seen atFirst = Look(first);
    EXPECT_TRUE(atFirst.message);
    EXPECT_GE(atFirst.filled, 0.0);
    EXPECT_LT(atFirst.filled, 0.05);
    const Seen atHalf = Look(halfway);
    EXPECT_TRUE(atHalf.message);
    // Drawn once a frame, and the screen a frame behind that, so behind the
    // record read by up to two frames' records, which on a fast machine are a
    // good part of the document: never ahead of the read halfway, and moved
    // on from the first picture by any frame drawn after the halfway one (a
    // read that ends first has drawn none).
    EXPECT_LE(atHalf.filled, 0.55);
    if (!last.isNull()) {
        EXPECT_GT(std::max(atHalf.filled, Look(last).filled), atFirst.filled);
    }
}

// A click given while the records are read lands nowhere once the open is
// over; a click after it is handled.
TEST_F(ProgressOnTheDesktop, AClickGivenDuringAnOpenIsDroppedAndOneAfterItIsHandled)
{
    // Both right of the collection window, clear of every other window.
    desktop::Marker marker;
    marker.move(1190, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&marker));
    QPushButton button("Press me");
    button.move(1180, 100);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    int pressed = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++pressed; });
    desktop::RunFor(100);
    desktop::FakeInput input;
    const QPoint at = desktop::Centre(&button);

    WinCollection* w = ShownWindow();
    QProgressBar* bar = WinProgress::Instance()->ProgressBar1;
    bool given = false;
    const auto connection = QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        if (v < kRecords / 10 || given)
            return;
        // Given by another hand while this thread is held in the read.
        std::thread([&] {
            desktop::FakeInput during;
            during.Click(at);
        }).join();
        given = true;
    });
    ASSERT_TRUE(w->OpenCollection(QString::fromStdString(path)));
    QObject::disconnect(connection);
    ASSERT_TRUE(given);

    ASSERT_TRUE(marker.ClickAndWait(input));
    EXPECT_EQ(pressed, 0);
    input.Click(at);
    EXPECT_TRUE(desktop::RunUntil([&] { return pressed == 1; }, 5000));
}
