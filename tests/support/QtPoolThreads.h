#pragma once
// Qt's own thread pool: Qt makes its threads as its painting first asks for
// them (a smooth scaling, a conversion of a large image). Now and then one
// such thread's bookkeeping is left unfreed when the pool is torn down with
// the application, and LeakSanitizer reports it at exit; its stack ends at
// the first frame inside Qt, which has no frame pointers, so no suppression
// can name it. The test programs make all the pool's threads before any test,
// outside the leak check, and keep them.
#include "common/Sanitizers.h"

#include <QSemaphore>
#include <QThreadPool>

#include <dirent.h>
#include <fstream>
#include <memory>
#include <string>

// The threads of this process that Qt's pool made (Linux names them so).
inline int QtPoolThreadsRunning()
{
    int n = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("Thread (pooled)", 0) == 0)
            ++n;
    }
    closedir(tasks);
    return n;
}

// Makes every thread of Qt's global pool now, each held until all have
// started so that none is reused for the next, and keeps them for the
// program's life.
inline void StartQtPoolThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    // Shared with the tasks, which may still hold them after this returns.
    auto started = std::make_shared<QSemaphore>();
    auto go = std::make_shared<QSemaphore>();
    {
        const LeaksNotReported threadsOfQts;
        for (int i = 0; i < threads; ++i)
            pool->start([started, go] {
                started->release();
                // Bounded, should a thread the system refused leave the others waiting.
                go->tryAcquire(1, 10000);
            });
    }
    started->tryAcquire(threads, 10000);
    go->release(threads);
}
