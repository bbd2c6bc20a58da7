// A window's going empties what the style cached for all windows: the ones
// still open draw the same pixels afterwards.
#include "ui/AppWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Controls whose look the style caches: headers, scroll bars, buttons.
std::unique_ptr<AppWindow> WindowWithCachedControls(Qt::WindowFlags flags, QStandardItemModel& model)
{
    auto w = std::make_unique<AppWindow>(flags, false);
    w->SetBackgroundColor(QColor(192, 192, 192));
    auto* layout = new QVBoxLayout(w->Content());
    auto* table = new QTableView;
    table->setModel(&model);
    layout->addWidget(table);
    layout->addWidget(new QPushButton(QStringLiteral("Edit")));
    layout->addWidget(new QToolButton);
    layout->addWidget(new QCheckBox(QStringLiteral("Shown")));
    layout->addWidget(new QComboBox);
    w->resize(400, 300);
    return w;
}

QImage Drawn(QWidget& w)
{
    QApplication::processEvents();
    return w.grab().toImage();
}

} // namespace

TEST(AppWindowClose, WindowsLeftOpenDrawTheSameAfterAnotherOfEachKindGoes)
{
    QStandardItemModel model(200, 4);
    const auto open = WindowWithCachedControls(Qt::Window, model);
    open->show();
    // The same showing and going of a window that empties nothing gives the
    // pixels to match: the open one loses and regains the keys the same way.
    {
        QMainWindow plain;
        plain.resize(400, 300);
        plain.show();
        Drawn(plain);
    }
    const QImage before = Drawn(*open);
    for (Qt::WindowFlags kind : {Qt::WindowFlags(Qt::Window), Qt::WindowFlags(Qt::Tool), Qt::WindowFlags(Qt::Dialog)}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto other = WindowWithCachedControls(kind, model);
        other->show();
        Drawn(*other);
        other.reset();
        EXPECT_EQ(Drawn(*open), before);
    }
}
