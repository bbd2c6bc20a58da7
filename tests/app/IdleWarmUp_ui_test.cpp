// The warm-up the application runs in its idle time after start-up: whenever
// it runs, or if it never does, a document's window is the same, and it
// leaves the first collection window no font to load.
#include "app/OnTheApplication.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "support/AllWindows.h"
#include "support/AppWindowTest.h"
#include "support/CountingSpecimen.h"
#include "support/WidgetDump.h"
#include "ui/IdleWarmUp.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class IdleWarmUpTest : public OnTheApplication<AppWindowTest> {
protected:
    void SetUp() override
    {
        OnTheApplication::SetUp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Warm.vantorel"));
        const std::vector<std::shared_ptr<Specimen>> specimens = {
            FlatSpecimen("W0", 3, 0.2), FlatSpecimen("W1", 3, 0.5), FlatSpecimen("W2", 3, 0.8)};
        std::string error;
        ASSERT_TRUE(SaveCollectionDocument(path.toStdString(), 50, specimens, {}, error)) << error;
    }

    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }

    // Handles the events one pass of the event loop at a time, each pass
    // waiting for the next event, until `done` holds or 20 s have passed.
    template <class Done>
    static bool HandleEventsUntil(Done done)
    {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(20000);
        while (!done() && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }

    static void RunWarmUpToTheEnd()
    {
        ASSERT_TRUE(HandleEventsUntil([] { return IdleWarmUpStepsLeft() == 0; })) << IdleWarmUpStepsLeft() << " left";
    }

    // The window's controls as text and its picture, in front and settled.
    // Its own line and its menu bar's are left out: the cascade places each
    // window apart, and the Window menu lists the others.
    struct Seen {
        QString controls;
        QImage picture;
    };
    static Seen Look(WinCollection* w)
    {
        w->raise();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 20000));
        QApplication::processEvents();
        QStringList lines = DumpWindow(w).split(QLatin1Char('\n'));
        lines.removeFirst();
        lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("QMenuBar ")); });
        return {lines.join(QLatin1Char('\n')), w->grab().toImage()};
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(IdleWarmUpTest, ADocumentsWindowIsTheSameWhenTheWarmUpRunsBeforeDuringOrAfterItsOpenOrNever)
{
    application->Event_Open();
    ASSERT_GT(IdleWarmUpStepsLeft(), 0);
    // Opened before any step ran, as if the warm-up never did: what the
    // window shows then is the reference.
    WinCollection* first = application->OpenDocumentInNewWindow(path, QStringLiteral("Warm"));
    ASSERT_NE(first, nullptr);
    const Seen cold = Look(first);
    ASSERT_FALSE(cold.picture.isNull());

    struct Case {
        const char* when;
        bool stepsFirst;  // some steps run before the open, the rest after it
    };
    for (const Case& c : {Case{"with steps left to run", true}, Case{"after the warm-up ran", false}}) {
        SCOPED_TRACE(c.when);
        if (c.stepsFirst) {
            // The event loop let round until the first step has run.
            const int all = IdleWarmUpStepsLeft();
            ASSERT_TRUE(HandleEventsUntil([&] { return IdleWarmUpStepsLeft() < all; }));
            ASSERT_GT(IdleWarmUpStepsLeft(), 0);
            ASSERT_LT(IdleWarmUpStepsLeft(), all);
        } else {
            RunWarmUpToTheEnd();
        }
        WinCollection* w = application->OpenDocumentInNewWindow(path, QStringLiteral("Warm"));
        ASSERT_NE(w, nullptr);
        RunWarmUpToTheEnd();
        const Seen seen = Look(w);
        EXPECT_EQ(seen.controls.toStdString(), cold.controls.toStdString());
        EXPECT_EQ(seen.picture, cold.picture);
    }
}

// A document opened at the start has made its window's fonts: the warm-up
// ahead of a first window is dropped then, and kept where none opened.
TEST_F(IdleWarmUpTest, ADocumentOpenedAtTheStartDropsTheWarmUpAndOneThatFailedKeepsIt)
{
    application->Event_Open();
    const int all = IdleWarmUpStepsLeft();
    ASSERT_GT(all, 0);
    EXPECT_EQ(application->OpenArgumentDocuments({dir.filePath(QStringLiteral("Missing.vantorel")).toStdString()}),
              nullptr);
    EXPECT_EQ(IdleWarmUpStepsLeft(), all);
    ASSERT_NE(application->OpenArgumentDocuments({path.toStdString()}), nullptr);
    EXPECT_EQ(IdleWarmUpStepsLeft(), 0);
}

TEST_F(IdleWarmUpTest, TheApplicationGoingBeforeTheWarmUpRanDropsItsSteps)
{
    application->Event_Open();
    ASSERT_GT(IdleWarmUpStepsLeft(), 0);
    // Started after the warm-up's own, with its delay: it comes once the
    // warm-up would have begun.
    bool delayPassed = false;
    QObject waiting;
    QTimer::singleShot(App::kWarmUpDelayMs, &waiting, [&] { delayPassed = true; });
    application.reset();
    EXPECT_EQ(IdleWarmUpStepsLeft(), 0);
    // Past the delay: nothing is left to run on what has gone.
    ASSERT_TRUE(HandleEventsUntil([&] { return delayPassed; }));
    EXPECT_EQ(IdleWarmUpStepsLeft(), 0);
}

namespace {

int gFontsMatched = 0;
QtMessageHandler gOtherMessages = nullptr;

void CountFontMatches(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArrayView(context.category) == "qt.text.font.match") {
        if (message.startsWith(QLatin1String("QFontDatabasePrivate::match")))
            ++gFontsMatched;
        return;
    }
    gOtherMessages(type, context, message);
}

} // namespace

// Qt asks the font database for each font engine it makes; none may be left
// for the open. (A window of this kind given a font of its own makes this
// fail until the warm-up lists it too.)
TEST_F(IdleWarmUpTest, AfterTheWarmUpTheFirstCollectionWindowLoadsNoFont)
{
    application->Event_Open();
    RunWarmUpToTheEnd();
    gFontsMatched = 0;
    gOtherMessages = qInstallMessageHandler(CountFontMatches);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
    WinCollection* w = application->OpenDocumentInNewWindow(path, QStringLiteral("Warm"));
    ASSERT_NE(w, nullptr);
    w->grab();
    QApplication::processEvents();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(gOtherMessages);
    EXPECT_EQ(gFontsMatched, 0);
}
