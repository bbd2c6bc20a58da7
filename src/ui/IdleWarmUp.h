#pragma once
// Work that a window's first showing would otherwise do while the user waits,
// done once in the application's idle time instead: a font's engine made, a
// picture read. A step leaves only process-wide caches filled (Qt's, the
// pictures'); nothing a window shows or keeps changes.
#include <QFont>

#include <functional>
#include <vector>

class QObject;

using WarmUpStep = std::function<void()>;

// Runs the steps in order from the event loop, one each time it comes round,
// the first `delayMs` after this call: a key or a drawing waits for one step
// at most, and none runs inside a wait for events that leaves timers out (an
// open's for its Progress window). Steps not run when `owner` goes are dropped.
void StartIdleWarmUp(std::vector<WarmUpStep> steps, int delayMs, QObject* owner);

// Drops the steps not yet run of the warm-ups `owner` started.
void DropIdleWarmUp(const QObject* owner);

// How many steps the warm-ups started have left to run.
int IdleWarmUpStepsLeft();

// The font's engine (fontconfig's match and its settings) and its text
// shaper, made now and kept in Qt's font cache.
void WarmUpFont(const QFont& font);
