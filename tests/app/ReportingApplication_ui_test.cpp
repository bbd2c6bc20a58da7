// An exception that reaches the event loop is shown as a message instead of
// ending the program.
#include "app/ReportingApplication.h"

#include "testing/RecordingPlatform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

struct Throwing : QObject {
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::bad_alloc();
        if (e->type() == QEvent::User + 1)
            throw std::out_of_range("row 7");
        return QObject::event(e);
    }
};

} // namespace

TEST(ReportingApplication, AnExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    Throwing target;
    const struct {
        int type;
        const char* message;
    } cases[] = {
        {QEvent::User, kActionMemoryMessage},
        {QEvent::User + 1, "An exception of type std::out_of_range was caught."},
    };
    for (const auto& c : cases) {
        rec.Messages.clear();
        QEvent event(static_cast<QEvent::Type>(c.type));
        EXPECT_FALSE(DeliverReporting([&] { return QCoreApplication::sendEvent(&target, &event); }));
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Text, c.message);
    }
    // An event handled as usual passes through with its answer.
    rec.Messages.clear();
    EXPECT_TRUE(DeliverReporting([] { return true; }));
    EXPECT_TRUE(rec.Messages.empty());
    setPlatform(nullptr);
}
