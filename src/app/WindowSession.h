#pragma once
// A window's hold on the instrument session of the application it was made
// for: empty once that application is gone, so a window outliving it reads
// nothing freed.
#include "app/App.h"

#include <QPointer>

class WindowSession {
public:
    WindowSession() : app_(app()) {}
    InstrumentSession* get() const { return app_.data(); }
    InstrumentSession& operator*() const { return *app_.data(); }
    InstrumentSession* operator->() const { return app_.data(); }
    explicit operator bool() const { return !app_.isNull(); }

private:
    QPointer<App> app_;
};
