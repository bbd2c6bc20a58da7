#pragma once
// Mouse and key input given while work on the window's thread kept the
// windows from answering: dropped when that work ends, so that a click made
// meanwhile is not carried out afterwards on whatever control is then under
// the pointer. Painting and the window system's other events are kept.
#include <QElapsedTimer>
#include <QtGlobal>

// One stretch of such work: the serial waits (QtPlatform::WaitTicks, from the
// first wait until the event loop is idle again) and the steps that show the
// progress window. At its end, the mouse buttons and keys pressed before then
// and not yet handled are dropped, with their releases, when the stretch
// lasted at least `unansweredAfterMs`.
class BusyScope {
public:
    explicit BusyScope(qint64 unansweredAfterMs = 0) : unansweredAfterMs_(unansweredAfterMs) { since_.start(); }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    qint64 unansweredAfterMs_;
    QElapsedTimer since_;
};

// Drops the mouse and key input the user gave before now that the windows
// have not handled yet (on the X11 platform; elsewhere input is not queued
// behind a busy thread in a way that can be told apart, and nothing is dropped).
void DropInputGivenUntilNow();
