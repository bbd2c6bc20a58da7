#pragma once
// What the window benchmarks share: an offscreen application with its tables
// filled as at start-up, a platform that shows no dialog, and every window
// closed again before the platform goes.
#include "app/App.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

// Closing asks nothing about the collections a benchmark made or changed.
inline void ForgetCollectionChanges()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<WinCollection*>(w))
            c->ResetListModified();
}

// The collection's row `row` selected, as a click selects it.
inline void SelectRow(WinCollection& w, int row)
{
    w.LstId->selectRow(row);
    QApplication::processEvents();
}

// Ctrl+`key` pressed and let go over `to`.
inline void Key(QWidget* to, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(to, &release);
}

inline int RunAppBenchmarks(int argc, char** argv, Platform& platform,
                            const std::function<void()>& prepare = {},
                            const std::function<void()>& beforeClosing = {})
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    setPlatform(&platform);
    int status = 0;
    {
        App application;
        application.Event_Open();  // InitProgram, as at start-up
        if (prepare)
            prepare();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (beforeClosing)
            beforeClosing();
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setPlatform(nullptr);
    return status;
}
