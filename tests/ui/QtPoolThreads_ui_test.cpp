// Qt's own pool threads are all made before the tests: painting a scaled
// picture (as a graph copies its picture to the screen) makes none, so none
// is made where the leak check would see its bookkeeping left at exit.
#include "support/QtPoolThreads.h"

#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <gtest/gtest.h>

TEST(QtPoolThreads, PaintingAScaledPictureMakesNoThreadOfQtsOwn)
{
    const int before = QtPoolThreadsRunning();
    EXPECT_EQ(before, QThreadPool::globalInstance()->maxThreadCount());

    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QImage screen(1200, 900, QImage::Format_RGB32);
    {
        QPainter p(&screen);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, 1200, 900), picture);
    }
    const QImage scaled = picture.scaled(1200, 900, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_FALSE(scaled.isNull());

    EXPECT_EQ(QtPoolThreadsRunning(), before);
}
