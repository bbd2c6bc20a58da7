#pragma once
// Base of the application's top-level windows: a QMainWindow that carries its
// own menu bar built from the shared menu model, with its form's controls
// placed at fixed positions in the content area.
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

// A window's title as a name (export names, the Window menu, matching
// windows by title): without the placeholder "[*]" of the unsaved-changes
// mark; a "[*]" of the name itself stands as "[*][*]" in the title.
QString WindowName(const QWidget* w);

// Titles a window that shows the unsaved-changes mark after `name`.
void SetMarkedTitle(QWidget* w, const QString& name);

class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    // `flags` gives the window's kind: Qt::Window for a document window,
    // Qt::Tool for a floating one. `withMenuBar` false for windows that
    // show no menus (the progress window).
    explicit AppWindow(Qt::WindowFlags flags = Qt::Window, bool withMenuBar = true);
    ~AppWindow() override;

    // The area below the menu bar where the controls sit.
    QWidget* Content() const { return content_; }
    // Sets the content area's size; a window that is not resizable keeps it.
    void SetContentSize(int width, int height, bool resizable);
    int ContentWidth() const;
    // The colour the content area is filled with.
    void SetBackgroundColor(const QColor& color);
    int ContentHeight() const;

    // Left and top of the window on the screen.
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    // Places the window at a remembered left and top (clamped to the screen's range).
    void MoveTo(int64_t left, int64_t top);
    // MoveTo, then shows the window and brings it to the front.
    void ShowAt(int64_t left, int64_t top);
    // Places the window's own area (inside the frame) at place `step` of a
    // cascade that starts at (left, top) and moves (dx, dy) per place, shown
    // or not. A place where the window's frame would leave the available
    // screen is not used: the cascade starts again at the top. A window too
    // large even for the first place is moved until it lies wholly on the
    // screen, as far as its size allows.
    void MoveToCascade(int left, int top, int dx, int dy, int64_t step);
    // Where the window covers a window kept above the others (a floating
    // measuring window, the monitor patch), under which it could not be
    // reached: moves it to the nearest place on its screen that covers none,
    // or where there is none, to the one that covers the least of them.
    void MoveClearOfWindowsAbove();

    // Makes the menu bar each window with one gets (the application's menus,
    // set at start-up); without a maker such windows have none.
    static void SetMenuBarMaker(std::function<QMenuBar*(QWidget* window)> make);

    // The screen area that windows are kept inside; an empty one (the
    // default) means each screen's own available area. For tests.
    static void SetScreenArea(const QRect& area);
    static QRect ScreenArea();

protected:
    bool event(QEvent* event) override;
    // A window that nothing placed opens in the middle of the screen, wholly
    // inside it as far as its size allows.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the window inside the screen that holds most of it.
    void KeepOnScreen();

    QWidget* content_ = nullptr;
    bool placed_ = false;
    // Where the cascade put the window, until it is checked again with its
    // own frame.
    std::optional<QPoint> placedAt_;
};
