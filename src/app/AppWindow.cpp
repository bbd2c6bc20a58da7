/*
 * Gives windows a content widget with its own size, and keeps the window's name apart from Qt's
 * "[*]" modified mark. SetMarkedTitle writes a name into the title in escaped form and WindowName
 * reads it back, so the two must change together. Sizes passed in describe the content, with the
 * menu bar's height added on top.
 */
#include "app/AppWindow.h"

#include "app/MenuBar1.h"

#include <QLayout>
#include <QMenuBar>

#include <algorithm>
#include <limits>

namespace {
const QString kMark = QStringLiteral("[*]");
} // namespace

// Undoes SetMarkedTitle: a doubled mark is a literal "[*]" of the name, a lone one is Qt's
// placeholder and is dropped. The name "a[*]" has the title "a[*][*][*]" and comes back as "a[*]".
// A null window gives an empty name.
QString WindowName(const QWidget* w)
{
    const QString title = w ? w->windowTitle() : QString();
    QString name;
    for (qsizetype i = 0; i < title.size();) {
        // The pair is tested before the single mark; the other way round, both halves would be
        // dropped as placeholders.
        if (title.mid(i, 6) == kMark + kMark) {
            name += kMark;
            i += 6;
        } else if (title.mid(i, 3) == kMark) {
            i += 3;
        } else {
            name += title[i++];
        }
    }
    return name;
}

void SetMarkedTitle(QWidget* w, const QString& name)
{
    QString escaped = name;
    escaped.replace(kMark, kMark + kMark);
    w->setWindowTitle(escaped + kMark);
}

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
        // A window without a menu bar adds nothing; with a hint of 22, a content of 500 by 300
        // asks for a window of 500 by 322.
        int extra = menuWidget() ? menuWidget()->sizeHint().height() : 0;
        resize(width, height + extra);
    } else {
        content_->setFixedSize(width, height);
        // The layout now holds the window to its size hint, so the user cannot stretch it round
        // the fixed content.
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

void AppWindow::MoveTo(int64_t left, int64_t top)
{
    // Clamps before narrowing: 3000000000 becomes 2147483647, where a plain cast would wrap to a
    // negative position.
    auto toInt = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    move(toInt(left), toInt(top));
}

void AppWindow::ShowAt(int64_t left, int64_t top)
{
    // Placed before it is shown, so that it does not appear elsewhere first and then jump.
    MoveTo(left, top);
    show();
    raise();
    activateWindow();
}
