#pragma once
// Holds a graph's drawings away from the window's thread in progress, so a
// test knows a drawing runs while it acts, and counts the drawings started.
// A held drawing goes on once released or abandoned. Declare the hold before
// the graph (or its window) so the graph goes first.
#include "graph/Graph2D.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

class PictureHold {
public:
    // Called on the drawing thread as each drawing is held.
    std::function<void()> WhenHeld;
    std::atomic<int> Started{0};
    std::atomic<bool> Held{false};
    std::atomic<bool> Released{false};

    void Attach(Graph2D& g)
    {
        g.BeforeDataDrawn = [this](const std::stop_token& abandoned) {
            ++Started;
            Held = true;
            if (WhenHeld)
                WhenHeld();
            while (!Released && !abandoned.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Held = false;
        };
    }

    // Only counts: drawings go on at once.
    void Count(Graph2D& g)
    {
        Released = true;
        Attach(g);
    }
};
