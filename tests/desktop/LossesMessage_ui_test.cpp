// The message a save shows before it loses what a document version cannot
// keep, as the window manager shows it: every line of it in the box, every
// word of it unclipped, the box wholly on the screen (this program also runs
// on a short screen and on a large one at a scale of 2, as tests of their own).
#include "Desktop.h"

#include "collection/CollectionDocument.h"
#include "collection/CollectionSession.h"
#include "support/AppWindowTest.h"
#include "support/EveryLoss.h"
#include "ui/QtPlatform.h"

#include <QLabel>
#include <QMessageBox>
#include <QtMath>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

class LossesMessageOnTheDesktop : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        setPlatform(&qt);
    }
    void TearDown() override
    {
        setPlatform(&rec);
        AppWindowTest::TearDown();
    }

    // What the box of `MsgBox(text)` shows once the window manager has framed
    // it; the box is then answered, so that MsgBox returns.
    struct Shown {
        bool seen = false;
        QString text;
        QRect frame, screen;
        int labelWidth = 0, labelNeedsWidth = 0, labelHeight = 0, labelNeedsHeight = 0;
    };
    Shown Show(const std::string& text)
    {
        Shown shown;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || shown.seen)
                return;
            // Framed as the window manager says: Qt may not have asked yet.
            const std::vector<xcb_window_t> managed = desktop::StackingOrder();
            const auto id = static_cast<xcb_window_t>(box->winId());
            const std::optional<QMargins> extents =
                std::find(managed.begin(), managed.end(), id) != managed.end() ? desktop::FrameExtents(id)
                                                                                : std::nullopt;
            const bool framed = box->windowHandle() && box->windowHandle()->isExposed() && extents;
            if (!framed && waited.elapsed() < 10000)
                return;
            shown.seen = framed;
            shown.text = box->text();
            // The window manager counts device pixels.
            const QMargins frame = extents.value_or(QMargins());
            const qreal scale = box->devicePixelRatioF();
            shown.frame = box->geometry().marginsAdded(
                QMargins(qCeil(frame.left() / scale), qCeil(frame.top() / scale), qCeil(frame.right() / scale),
                         qCeil(frame.bottom() / scale)));
            shown.screen = box->screen()->availableGeometry();
            if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                shown.labelWidth = label->width();
                shown.labelNeedsWidth = label->minimumSizeHint().width();
                shown.labelHeight = label->height();
                shown.labelNeedsHeight = label->heightForWidth(label->width());
            }
            box->accept();
        });
        poll.start(10);
        qt.MsgBox(text);
        return shown;
    }

    QtPlatform qt;
};

} // namespace

// Every kind of loss each version can have, each specimen with texts of 300
// bytes: the box holds every line, lays every word out whole and stands on
// the screen.
TEST_F(LossesMessageOnTheDesktop, EveryLineOfTheLossesMessageIsOnTheScreen)
{
    for (int version : {50, 32, 2}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes;
        std::string error;
        std::vector<std::string> lines;
        ASSERT_TRUE(WriteCollectionDocument(version, everyloss::Specimens(), {everyloss::Description()}, bytes,
                                            error, &lines))
            << error;
        ASSERT_EQ(lines.size(), everyloss::Kinds(version));
        const Shown shown = Show(DocumentLossesText(version, lines));
        ASSERT_TRUE(shown.seen) << "no framed message box showed";
        for (const std::string& line : lines)
            EXPECT_TRUE(shown.text.contains(QString::fromStdString("\n- " + line))) << line;
        EXPECT_TRUE(shown.screen.contains(shown.frame))
            << "box " << shown.frame.x() << "," << shown.frame.y() << " " << shown.frame.width() << "x"
            << shown.frame.height() << " on a screen of " << shown.screen.width() << "x" << shown.screen.height();
        EXPECT_LE(shown.labelNeedsWidth, shown.labelWidth) << "a word wider than the box";
        EXPECT_LE(shown.labelNeedsHeight, shown.labelHeight) << "lines below the box";
    }
}
