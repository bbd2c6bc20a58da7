// The one window of a kind: made when first asked for, opened once, known
// while it is opened, forgotten when deleted, and replaced while closing.
#include "ui/SingleWindow.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Probe : public QWidget {
public:
    Probe();
    bool closing = false;
    int opened = 0;
    bool knownWhenOpened = false;
};

SingleWindow<Probe> gProbe;

// Records itself as the measuring windows do, so it is known while it is made.
Probe::Probe() { gProbe = this; }

Probe* Instance(bool withClosing)
{
    auto open = [](Probe& w) {
        ++w.opened;
        w.knownWhenOpened = gProbe.Existing() == &w;
    };
    return withClosing ? gProbe.Instance([] { return new Probe; }, open, &Probe::closing)
                       : gProbe.Instance([] { return new Probe; }, open);
}

} // namespace

TEST(SingleWindow, IsMadeOnceOpenedOnceAndMadeAnewAfterItIsDeleted)
{
    ASSERT_EQ(gProbe.Existing(), nullptr);
    std::unique_ptr<Probe> first(Instance(false));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Instance(false), first.get());
    EXPECT_EQ(gProbe.Existing(), first.get());
    EXPECT_EQ(first->opened, 1);
    EXPECT_TRUE(first->knownWhenOpened);

    first.reset();
    EXPECT_EQ(gProbe.Existing(), nullptr);
    std::unique_ptr<Probe> second(Instance(false));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->opened, 1);
    EXPECT_EQ(gProbe.Existing(), second.get());
}

// A window closing, its deletion still pending, is none to a kind that says
// so: asked for, a new one takes its place. A kind that does not say so keeps it.
TEST(SingleWindow, AClosingWindowIsReplacedWhereItsKindSaysSo)
{
    std::unique_ptr<Probe> closing(Instance(true));
    closing->closing = true;
    EXPECT_EQ(gProbe.Existing(&Probe::closing), nullptr);
    EXPECT_EQ(gProbe.Existing(), closing.get());
    EXPECT_EQ(Instance(false), closing.get());

    std::unique_ptr<Probe> next(Instance(true));
    EXPECT_NE(next.get(), closing.get());
    EXPECT_EQ(next->opened, 1);
    EXPECT_EQ(gProbe.Existing(&Probe::closing), next.get());
    EXPECT_EQ(closing->opened, 1);
}
