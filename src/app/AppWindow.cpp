#include "app/AppWindow.h"

#include "app/MenuBar1.h"

#include <QLayout>
#include <QMenuBar>

AppWindow::AppWindow(Qt::WindowFlags flags, bool withMenuBar) : QMainWindow(nullptr, flags)
{
    content_ = new QWidget(this);
    setCentralWidget(content_);
    if (withMenuBar)
        setMenuBar(MenuBar1::Instance().CreateMenuBar(this));
}

void AppWindow::SetContentSize(int width, int height, bool resizable)
{
    if (resizable) {
        content_->setMinimumSize(0, 0);
        content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        int extra = menuWidget() ? menuWidget()->sizeHint().height() : 0;
        resize(width, height + extra);
    } else {
        content_->setFixedSize(width, height);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
    }
}

int AppWindow::ContentWidth() const { return content_->width(); }
int AppWindow::ContentHeight() const { return content_->height(); }

void AppWindow::SetBackgroundColor(const QColor& color)
{
    content_->setAutoFillBackground(true);
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, color);
    content_->setPalette(pal);
}
